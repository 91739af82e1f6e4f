#!/usr/bin/perl
# Writes the Excel import template (Excel 97-2003: five sheets with their header rows, the
# required key columns bold):   zelm-xls.pl template FILE
# or the .xls workbooks the tests read, into a folder:   zelm-xls.pl fixtures DIR
# or the benchmark's workbook of ROWS machines:   zelm-xls.pl bench FILE ROWS
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my %sheets = (
    'Maszyny' => [
        'nazwa maszyny', 'numer inwentarzowy', 'numer fabryczny', 'organ odbierający maszynę',
        'rok produkcji maszyny', 'osoba wprowadzająca zmiany',
        (map { "cecha $_" } 1 .. 10),
        'opis', 'deklaracja zgodności', 'kod maszyny', 'data udt maszyny',
        'data zakupu maszyny', 'data odbioru maszyny', 'data zmiany ustawien maszyny'],
    'Pracownicy' => [
        'imię', 'nazwisko', 'miejsce urodzenia', 'ulica', 'kod pocztowy', 'miejscowość', 'nip',
        'pesel', 'numer dowodu', 'telefon stacjonarny', 'telefon komórkowy', 'opis', 'mail',
        'kod pracownika', 'data urodzenia', 'data zatrudnienia'],
    'Kontrahenci' => [
        'nazwa kontrahenta', 'adres', 'NIP', 'e-mail', 'osoba', 'opis', 'telefon',
        'kod kontrahenta'],
    'Grupy' => ['opis grupy', (map { "cecha $_" } 1 .. 10), 'nazwa grupy'],
    'Magazyn' => [
        'kod części', 'nazwa części', 'numer katalogowy', 'jednostka', 'stan', 'kod kreskowy',
        'minimalny stan magazynowy', 'cena jednostkowa', 'kwota VAT', 'stawka VAT', 'uwagi',
        'dostawca', 'producent', 'typ częsci'],
);
my @order = ('Maszyny', 'Pracownicy', 'Kontrahenci', 'Grupy', 'Magazyn');
my %required = map { $_ => 1 }
    ('kod maszyny', 'kod pracownika', 'kod kontrahenta', 'nazwa grupy', 'kod części');

sub workbook {
    my ($path) = @_;
    my $book = Spreadsheet::WriteExcel->new($path) or die "Cannot write $path: $!\n";
    return $book;
}

sub template {
    my ($path) = @_;
    my $book = workbook($path);
    my $bold = $book->add_format(bold => 1);
    my $plain = $book->add_format();
    for my $name (@order) {
        my $sheet = $book->add_worksheet($name);
        my $column = 0;
        for my $header (@{ $sheets{$name} }) {
            $sheet->set_column($column, $column, length($header) + 4);
            $sheet->write_string(0, $column++, $header, $required{$header} ? $bold : $plain);
        }
    }
    $book->close() or die "Cannot close $path\n";
}

# The reader's fixture: a text, a decimal, a whole number and a date cell.
sub reader_fixture {
    my ($path) = @_;
    my $book = workbook($path);
    my $date = $book->add_format(num_format => 'yyyy-mm-dd');
    my $sheet = $book->add_worksheet('Dane');
    $sheet->write_string(0, 0, 'Zażółć gęślą jaźń');
    $sheet->write_number(0, 1, 12.5);
    $sheet->write_number(0, 2, 3);
    $sheet->write_date_time(0, 3, '2024-03-05T', $date);
    $sheet->write_string(2, 1, 'trzeci');
    $book->add_worksheet('Pusty');
    $book->close() or die "Cannot close $path\n";
}

# An import workbook: the template's sheets with two machines (one a repeated code) and an
# employee.
sub import_fixture {
    my ($path) = @_;
    my $book = workbook($path);
    my %rows = (
        'Maszyny' => [
            { 'nazwa maszyny' => 'Tokarka', 'kod maszyny' => ' tk-1 ' },
            { 'nazwa maszyny' => 'Frezarka', 'kod maszyny' => 'FR-2',
              'data zakupu maszyny' => '2023-04-01' },
            { 'nazwa maszyny' => 'Powtórka', 'kod maszyny' => 'Tk-1' }],
        'Pracownicy' => [{ 'imię' => 'Łucja', 'nazwisko' => "O'Brien", 'kod pracownika' => 'p1' }],
    );
    for my $name (@order) {
        my $sheet = $book->add_worksheet($name);
        my @headers = @{ $sheets{$name} };
        $sheet->write_string(0, $_, $headers[$_]) for 0 .. $#headers;
        my $row = 1;
        for my $values (@{ $rows{$name} || [] }) {
            for my $column (0 .. $#headers) {
                my $value = $values->{ $headers[$column] };
                $sheet->write_string($row, $column, $value) if defined $value;
            }
            $row++;
        }
    }
    $book->close() or die "Cannot close $path\n";
}

# The benchmark's workbook: the template's sheets, "Maszyny" with rows machines of a name,
# a code and a purchase date, as the benchmark writes its .xlsx workbook.
sub bench_workbook {
    my ($path, $rows) = @_;
    my $book = workbook($path);
    for my $name (@order) {
        my $sheet = $book->add_worksheet($name);
        my @headers = @{ $sheets{$name} };
        $sheet->write_string(0, $_, $headers[$_]) for 0 .. $#headers;
        next unless $name eq 'Maszyny';
        my %column = map { $headers[$_] => $_ } 0 .. $#headers;
        for my $n (1 .. $rows) {
            $sheet->write_string($n, $column{'nazwa maszyny'}, "Maszyna $n");
            $sheet->write_string($n, $column{'kod maszyny'}, "N-$n");
            $sheet->write_string($n, $column{'data zakupu maszyny'}, '2020-01-02');
        }
    }
    $book->close() or die "Cannot close $path\n";
}

my ($command, $target, $rows) = @ARGV;
die "usage: zelm-xls.pl template FILE | fixtures DIR | bench FILE ROWS\n"
    unless defined $target;
if ($command eq 'template') {
    template($target);
} elsif ($command eq 'bench') {
    bench_workbook($target, $rows // 10000);
} elsif ($command eq 'fixtures') {
    reader_fixture("$target/odczyt.xls");
    import_fixture("$target/import.xls");
} else {
    die "unknown command $command\n";
}
