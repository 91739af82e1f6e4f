-- Inspections and checklists: inspection types, inspections and overhauls, checklist
-- questions with their answers, and the work table of the daily inspection card.

-- Inspection types with the defaults of a recurring inspection. The type with the lowest
-- id is the default of a new inspection and is never deleted by the program.
CREATE TABLE TYPPRZEGLADU (
    ID_TPRZ INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_TPRZ TEXT(255) COLLATE POLISH_NOCASE,
    OPIS_TPRZ TEXT(255) COLLATE POLISH_NOCASE,
    -- default period: count and unit (0 day, 1 week, 2 month, 3 year)
    ILE_OKRESOW_TPR INTEGER DEFAULT 1,
    TYP_OKRESU_TPR INTEGER DEFAULT 2,
    -- default number of inspections a series generates
    POWTORZEN_TPR INTEGER DEFAULT 1
);

-- One row per planned or done inspection or overhaul of a machine; planned while
-- DATA_WYK_PRZ is NULL. A series copies a row with INSERT ... SELECT naming only some
-- columns, and the editor writes the link columns back unquoted as it loaded them, so
-- every link column has a numeric default.
CREATE TABLE PRZEGLADY (
    ID_PRZ INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_PRZ INTEGER,
    -- last done inspection of the machine before this one
    DATA_PRZ DATETIME,
    -- planned date
    DATA_NASTEPNEGO_PRZ DATETIME,
    -- done date; NULL while only planned
    DATA_WYK_PRZ DATETIME,
    DATA_ZATRZYMANIA_PRZ DATETIME,
    -- a type in use cannot be deleted
    ID_TPRZ_PRZ INTEGER DEFAULT 1 REFERENCES TYPPRZEGLADU(ID_TPRZ),
    -- true for an overhaul, false for an inspection
    REMONT_PRZ BOOLEAN NOT NULL DEFAULT 0,
    wykonawca_prz TEXT(100) COLLATE POLISH_NOCASE,
    wykonawca2_prz TEXT(100) COLLATE POLISH_NOCASE,
    wykonawca3_prz TEXT(100) COLLATE POLISH_NOCASE,
    wykonawca4_prz TEXT(100) COLLATE POLISH_NOCASE,
    wykonawca5_prz TEXT(100) COLLATE POLISH_NOCASE,
    -- performer employees; 0 = none. Not linked: deleting an employee leaves them.
    ID_WYK1_PRZ INTEGER NOT NULL DEFAULT 0,
    ID_WYK2_PRZ INTEGER NOT NULL DEFAULT 0,
    ID_WYK3_PRZ INTEGER NOT NULL DEFAULT 0,
    ID_WYK4_PRZ INTEGER NOT NULL DEFAULT 0,
    ID_WYK5_PRZ INTEGER NOT NULL DEFAULT 0,
    -- performers' work time in minutes
    czas_wykonawca1_prz INTEGER DEFAULT 0,
    czas_wykonawca2_prz INTEGER DEFAULT 0,
    czas_wykonawca3_prz INTEGER DEFAULT 0,
    czas_wykonawca4_prz INTEGER DEFAULT 0,
    czas_wykonawca5_prz INTEGER DEFAULT 0,
    -- 1 when the performer's cost was added to the labour cost, else 0
    dolicz_czas_wykonawca1_prz INTEGER DEFAULT 0,
    dolicz_czas_wykonawca2_prz INTEGER DEFAULT 0,
    dolicz_czas_wykonawca3_prz INTEGER DEFAULT 0,
    dolicz_czas_wykonawca4_prz INTEGER DEFAULT 0,
    dolicz_czas_wykonawca5_prz INTEGER DEFAULT 0,
    KWOTAPRA1_PRZ REAL DEFAULT 0,
    KWOTAPRA2_PRZ REAL DEFAULT 0,
    KWOTAPRA3_PRZ REAL DEFAULT 0,
    KWOTAPRA4_PRZ REAL DEFAULT 0,
    KWOTAPRA5_PRZ REAL DEFAULT 0,
    -- service firm; contractor 1 is the reserved "(brak)". A referenced contractor cannot
    -- be deleted.
    FK_KNT INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    -- UDT inspector (a contractor); 1 = none
    ID_UDTKNT_PRZ INTEGER NOT NULL DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    -- receiving employee; the system employee (id 1) by default. Not linked, see ID_WYK1_PRZ.
    ID_PRAODB_PRZ INTEGER NOT NULL DEFAULT 1,
    -- request the inspection answers; 0 = none
    ID_ZGL_PRZ INTEGER NOT NULL DEFAULT 0,
    ZAKRES_PRZ TEXT COLLATE POLISH_NOCASE,
    wykonane_prace_prz TEXT COLLATE POLISH_NOCASE,
    UWAGI_PRZ TEXT COLLATE POLISH_NOCASE,
    wymagane_naprawy_prz TEXT COLLATE POLISH_NOCASE,
    -- "Tak" / "Nie"
    dopuszczenie_prz TEXT(4) COLLATE POLISH_NOCASE,
    -- "gwarancyjny", "pogwarancyjny" or "brak"
    gwarancja_prz TEXT(14) COLLATE POLISH_NOCASE,
    -- duration and machine downtime in minutes
    CZAS_PRZ INTEGER DEFAULT 0,
    CZAS_POS_PRZ INTEGER DEFAULT 0,
    KOSZT_CZESCI_PRZ REAL DEFAULT 0,
    KOSZT_ROB_PRZ REAL DEFAULT 0,
    KOSZT_FAK_PRZ REAL DEFAULT 0,
    KOSZT_PRZ REAL DEFAULT 0,
    koszt_waluta_prz REAL DEFAULT 0,
    waluta_prz TEXT(20) COLLATE POLISH_NOCASE,
    nr_faktury_prz TEXT(100) COLLATE POLISH_NOCASE,
    -- counter reading; NULL when not given
    STAN_LICZNIKA_PRZ REAL,
    ZATWIERDZONO_PRZ BOOLEAN NOT NULL DEFAULT 0,
    DATA_ZM DATETIME,
    LOGIN_ZM TEXT(50) COLLATE POLISH_NOCASE,
    -- the inspection a series copy was generated from; 0 = none
    ID_PRZ_PRZ INTEGER DEFAULT 0,
    -- the production-line inspection the row belongs to; 0 = none
    ID_PGR_PRZ INTEGER DEFAULT 0,
    -- last and previous done dates of the machine, kept by the date recomputation
    DATA_OSTATNIA_PRZ DATETIME,
    DATA_POPRZEDNIA_PRZ DATETIME
);

-- with the done date, so a machine's latest done date is read from the index
-- Covers the machine list's earliest overdue planned inspection of each machine.
CREATE INDEX IX_PRZEGLADY_ID_MAS_PRZ ON PRZEGLADY(ID_MAS_PRZ, DATA_WYK_PRZ, DATA_NASTEPNEGO_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_TPRZ_PRZ ON PRZEGLADY(ID_TPRZ_PRZ);
CREATE INDEX IX_PRZEGLADY_FK_KNT ON PRZEGLADY(FK_KNT);
CREATE INDEX IX_PRZEGLADY_ID_UDTKNT_PRZ ON PRZEGLADY(ID_UDTKNT_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_ZGL_PRZ ON PRZEGLADY(ID_ZGL_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_PGR_PRZ ON PRZEGLADY(ID_PGR_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_PRZ_PRZ ON PRZEGLADY(ID_PRZ_PRZ);
-- The analysis charts count an inspection on the day it was done, else on its planned day:
-- a chosen machine's inspections of one day by a range of that day.
CREATE INDEX IX_PRZEGLADY_ID_MAS_DZIEN ON PRZEGLADY(ID_MAS_PRZ, coalesce(DATA_WYK_PRZ, DATA_NASTEPNEGO_PRZ));
-- Serves the cost chart's inspections of the chosen machines on a day (a date range).
CREATE INDEX IX_PRZEGLADY_ID_MAS_PRZ_DATA ON PRZEGLADY(ID_MAS_PRZ, DATA_PRZ);
-- The costs list ordered by the date merges the repairs and inspections, each read in that
-- order from its date index.
CREATE INDEX IX_PRZEGLADY_DATA_NASTEPNEGO_PRZ ON PRZEGLADY(DATA_NASTEPNEGO_PRZ);
-- The inspections with downtime in the downtime list's order (its date).
CREATE INDEX IX_PRZEGLADY_PRZESTOJ ON PRZEGLADY(coalesce(DATA_ZATRZYMANIA_PRZ, DATA_WYK_PRZ, DATA_NASTEPNEGO_PRZ)) WHERE CAST(CZAS_POS_PRZ AS INTEGER) > 0;

-- Checklist questions with their answers (one set of answers for the whole database).
-- RODZAJ: 0 mobile machines, 1 stationary machines, 2 and 3 new machines (formal and
-- essential requirements), 4 periodic machine control card.
CREATE TABLE LISTY_KONTROLNE (
    -- not numbered by the database: the program writes the largest ID plus 1
    ID INTEGER PRIMARY KEY,
    LP INTEGER,
    RODZAJ INTEGER,
    PYTANIE TEXT COLLATE POLISH_NOCASE,
    PODST_PRAW1 TEXT COLLATE POLISH_NOCASE,
    PODST_PRAW2 TEXT COLLATE POLISH_NOCASE,
    -- "TAK", "NIE", "NIE DOTYCZY" or empty when not answered
    ODPOWIEDZ TEXT COLLATE POLISH_NOCASE DEFAULT ''
);

CREATE INDEX IX_LISTY_KONTROLNE_RODZAJ ON LISTY_KONTROLNE(RODZAJ);

-- The starting questions of the machine-safety checklists: one question per requirement of
-- the public legal texts each list checks, with its legal basis. A starting point to be
-- checked against the law in force (inspections/README.md).
INSERT INTO LISTY_KONTROLNE (ID, LP, RODZAJ, PYTANIE, PODST_PRAW1, PODST_PRAW2, ODPOWIEDZ) VALUES
    (1, 1, 2, 'Czy do maszyny dołączono deklarację zgodności WE?', 'Dyrektywa 2006/42/WE, art. 5 ust. 1 lit. e', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 2 cz. 1 sekcja A', ''),
    (2, 2, 2, 'Czy deklaracja zgodności zawiera nazwę i adres producenta oraz osoby upoważnionej do przygotowania dokumentacji technicznej?', 'Dyrektywa 2006/42/WE, zał. II cz. 1 sekcja A pkt 1-2', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 2 cz. 1 sekcja A', ''),
    (3, 3, 2, 'Czy deklaracja zgodności opisuje i identyfikuje maszynę (nazwa, funkcja, model, typ, numer seryjny)?', 'Dyrektywa 2006/42/WE, zał. II cz. 1 sekcja A pkt 3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 2 cz. 1 sekcja A', ''),
    (4, 4, 2, 'Czy deklaracja zgodności wskazuje przepisy, z którymi maszyna jest zgodna, oraz zastosowane normy zharmonizowane?', 'Dyrektywa 2006/42/WE, zał. II cz. 1 sekcja A pkt 4 i 7', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 2 cz. 1 sekcja A', ''),
    (5, 5, 2, 'Czy deklaracja zgodności jest podpisana, z podaniem miejsca i daty jej sporządzenia?', 'Dyrektywa 2006/42/WE, zał. II cz. 1 sekcja A pkt 9 i 10', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 2 cz. 1 sekcja A', ''),
    (6, 6, 2, 'Czy deklaracja zgodności (lub jej tłumaczenie) jest sporządzona w języku polskim?', 'Dyrektywa 2006/42/WE, zał. II cz. 1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 2 cz. 1', ''),
    (7, 7, 2, 'Czy na maszynie umieszczono oznakowanie CE w sposób wyraźny, czytelny i trwały?', 'Dyrektywa 2006/42/WE, art. 16; zał. III', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 3', ''),
    (8, 8, 2, 'Czy maszyna ma tabliczkę znamionową z nazwą i adresem producenta?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.3', ''),
    (9, 9, 2, 'Czy oznakowanie maszyny zawiera oznaczenie maszyny, serii lub typu, numer seryjny i rok budowy?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.3', ''),
    (10, 10, 2, 'Czy do maszyny dołączono instrukcję obsługi w języku polskim?', 'Dyrektywa 2006/42/WE, art. 5 ust. 1 lit. c; zał. I pkt 1.7.4.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.1', ''),
    (11, 11, 2, 'Czy instrukcja jest oznaczona jako "Instrukcja oryginalna" albo "Tłumaczenie instrukcji oryginalnej"?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.4.1 lit. a i b', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.1', ''),
    (12, 12, 2, 'Czy instrukcja opisuje przeznaczenie maszyny i przewidywalne niewłaściwe jej użycie?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.4.2 lit. g i h', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.2', ''),
    (13, 13, 2, 'Czy instrukcja zawiera wskazówki dotyczące montażu, instalowania i podłączania maszyny?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.4.2 lit. i', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.2', ''),
    (14, 14, 2, 'Czy instrukcja opisuje uruchamianie, użytkowanie, regulację i konserwację maszyny?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.4.2 lit. k, r i s', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.2', ''),
    (15, 15, 2, 'Czy instrukcja informuje o ryzyku resztkowym i o wymaganych środkach ochrony indywidualnej?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.4.2 lit. l i m', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.2', ''),
    (16, 16, 2, 'Czy instrukcja podaje poziomy emisji hałasu i drgań?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.4.2 lit. u; pkt 2.2.1.1, 3.6.3.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.2', ''),
    (17, 17, 2, 'Czy instrukcja zawiera zawartość deklaracji zgodności WE lub dokument ją przedstawiający?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.4.2 lit. c', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.4.2', ''),
    (18, 18, 2, 'Czy producent potwierdził, że dokumentacja techniczna maszyny jest dostępna dla organów nadzoru?', 'Dyrektywa 2006/42/WE, art. 5 ust. 1 lit. b; zał. VII', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 7', ''),
    (19, 19, 2, 'Czy dla maszyny z kategorii wymienionych w załączniku IV zastosowano właściwą procedurę oceny zgodności (z udziałem jednostki notyfikowanej, gdy jest wymagana)?', 'Dyrektywa 2006/42/WE, art. 12 ust. 3 i 4; zał. IV', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 4', ''),
    (20, 20, 2, 'Czy dla maszyny nieukończonej dołączono deklarację włączenia i instrukcję montażu?', 'Dyrektywa 2006/42/WE, art. 13; zał. II cz. 1 sekcja B; zał. VI', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 2 cz. 1 sekcja B; zał. nr 6', ''),
    (21, 1, 3, 'Czy maszynę zaprojektowano i wykonano tak, aby ryzyko przy jej obsłudze, regulacji i konserwacji było wyeliminowane lub ograniczone?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.1.2', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.1.2', ''),
    (22, 2, 3, 'Czy oświetlenie wbudowane zapewnia bezpieczną pracę w strefach pracy, kontroli i konserwacji?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.1.4', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.1.4', ''),
    (23, 3, 3, 'Czy stanowisko operatora uwzględnia zasady ergonomii (pozycja, wysiłek, tempo pracy)?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.1.6', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.1.6', ''),
    (24, 4, 3, 'Czy układy sterowania są bezpieczne i niezawodne, a ich uszkodzenie nie prowadzi do sytuacji niebezpiecznej?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.2.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.2.1', ''),
    (25, 5, 3, 'Czy urządzenia sterownicze są wyraźnie widoczne, rozpoznawalne, oznaczone i umieszczone poza strefami zagrożenia?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.2.2', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.2.2', ''),
    (26, 6, 3, 'Czy uruchomienie maszyny jest możliwe wyłącznie przez celowe działanie na przeznaczone do tego urządzenie sterownicze?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.2.3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.2.3', ''),
    (27, 7, 3, 'Czy maszyna ma urządzenie do normalnego zatrzymania, mające pierwszeństwo przed poleceniem uruchomienia?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.2.4.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.2.4.1', ''),
    (28, 8, 3, 'Czy maszyna ma urządzenie do zatrzymania awaryjnego, łatwo dostępne i wyraźnie oznaczone?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.2.4.3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.2.4.3', ''),
    (29, 9, 3, 'Czy wybór trybu sterowania lub pracy jest zabezpieczony (np. przełącznikiem z kluczykiem) i ma pierwszeństwo przed innymi funkcjami poza zatrzymaniem awaryjnym?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.2.5', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.2.5', ''),
    (30, 10, 3, 'Czy przerwa lub przywrócenie zasilania nie powoduje niekontrolowanego uruchomienia maszyny?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.2.6', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.2.6', ''),
    (31, 11, 3, 'Czy maszyna jest stateczna i nie grozi przewróceniem ani niekontrolowanym przemieszczeniem?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.3.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.3.1', ''),
    (32, 12, 3, 'Czy części maszyny i ich połączenia są odporne na rozerwanie podczas pracy?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.3.2', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.3.2', ''),
    (33, 13, 3, 'Czy zapobieżono ryzyku spadania lub wyrzucania przedmiotów?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.3.3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.3.3', ''),
    (34, 14, 3, 'Czy dostępne części maszyny nie mają ostrych krawędzi, ostrych narożników ani chropowatych powierzchni?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.3.4', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.3.4', ''),
    (35, 15, 3, 'Czy ruchome części maszyny zabezpieczono przed kontaktem z nimi osłonami lub urządzeniami ochronnymi?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.3.7; 1.3.8', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.3.7; 1.3.8', ''),
    (36, 16, 3, 'Czy osłony są solidne, trudne do usunięcia lub zablokowania i nie powodują dodatkowych zagrożeń?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.4.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.4.1', ''),
    (37, 17, 3, 'Czy osłony stałe są mocowane tak, że ich otwarcie lub zdjęcie wymaga użycia narzędzi?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.4.2.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.4.2.1', ''),
    (38, 18, 3, 'Czy osłony ruchome są sprzężone z urządzeniem blokującym, które uniemożliwia pracę części ruchomych przy otwartej osłonie?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.4.2.2', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.4.2.2', ''),
    (39, 19, 3, 'Czy maszynę zabezpieczono przed zagrożeniami związanymi z energią elektryczną?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.1', ''),
    (40, 20, 3, 'Czy maszynę zasilaną energią inną niż elektryczna (hydrauliczną, pneumatyczną, cieplną) zabezpieczono przed zagrożeniami z nią związanymi?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.3', ''),
    (41, 21, 3, 'Czy wykluczono możliwość błędów montażu części, które mogą być źródłem zagrożenia?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.4', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.4', ''),
    (42, 22, 3, 'Czy zapobieżono ryzyku oparzenia lub odmrożenia przez kontakt z częściami o skrajnej temperaturze?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.5', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.5', ''),
    (43, 23, 3, 'Czy wyeliminowano ryzyko pożaru lub przegrzania maszyny?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.6', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.6', ''),
    (44, 24, 3, 'Czy wyeliminowano ryzyko wybuchu maszyny lub substancji przez nią wytwarzanych i używanych?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.7', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.7', ''),
    (45, 25, 3, 'Czy emisję hałasu ograniczono do najniższego możliwego poziomu?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.8', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.8', ''),
    (46, 26, 3, 'Czy drgania wytwarzane przez maszynę ograniczono do najniższego możliwego poziomu?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.9', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.9', ''),
    (47, 27, 3, 'Czy emisję promieniowania ograniczono do zakresu niezbędnego do działania maszyny?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.10; 1.5.11; 1.5.12', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.10; 1.5.11; 1.5.12', ''),
    (48, 28, 3, 'Czy maszyna umożliwia wychwytywanie lub usuwanie emitowanych substancji niebezpiecznych?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.13', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.13', ''),
    (49, 29, 3, 'Czy podesty i dojścia zabezpieczono przed poślizgnięciem, potknięciem i upadkiem?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.5.15', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.5.15', ''),
    (50, 30, 3, 'Czy punkty regulacji i konserwacji znajdują się poza strefami zagrożenia i można z nich korzystać przy zatrzymanej maszynie?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.6.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.6.1', ''),
    (51, 31, 3, 'Czy maszynę wyposażono w urządzenia do odłączenia od wszystkich źródeł energii, z możliwością ich zablokowania?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.6.3', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.6.3', ''),
    (52, 32, 3, 'Czy informacje i ostrzeżenia na maszynie mają formę łatwo zrozumiałych symboli lub piktogramów albo są w języku polskim?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.1', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.1', ''),
    (53, 33, 3, 'Czy maszynę wyposażono w urządzenia ostrzegawcze (sygnalizatory) tam, gdzie jest to potrzebne?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.1.2', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.1.2', ''),
    (54, 34, 3, 'Czy o ryzyku resztkowym ostrzegają znaki umieszczone na maszynie?', 'Dyrektywa 2006/42/WE, zał. I pkt 1.7.2', 'Rozporządzenie MG z 21.10.2008 (Dz. U. Nr 199, poz. 1228), zał. nr 1 pkt 1.7.2', ''),
    (55, 1, 1, 'Czy urządzenia sterownicze mające wpływ na bezpieczeństwo są widoczne, rozpoznawalne i odpowiednio oznakowane?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.1', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (56, 2, 1, 'Czy urządzenia sterownicze są umieszczone poza strefami zagrożenia, a ich użycie nie stwarza dodatkowego zagrożenia?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.1', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (57, 3, 1, 'Czy operator z głównego stanowiska sterowania widzi, że w strefie zagrożenia nie ma osób, lub czy uruchomienie poprzedza sygnał ostrzegawczy?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.1', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (58, 4, 1, 'Czy uruchomienie maszyny (także po zatrzymaniu) jest możliwe tylko przez celowe działanie na urządzenie sterownicze?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.2', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (59, 5, 1, 'Czy maszyna ma urządzenie do jej całkowitego i bezpiecznego zatrzymania?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (60, 6, 1, 'Czy każde stanowisko pracy ma urządzenie do zatrzymania całej maszyny lub jej części stosownie do zagrożenia?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (61, 7, 1, 'Czy polecenie zatrzymania ma pierwszeństwo przed poleceniem uruchomienia, a po zatrzymaniu zostaje odłączone zasilanie napędów?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (62, 8, 1, 'Czy maszyna ma urządzenie do zatrzymania awaryjnego, jeżeli wymaga tego rodzaj zagrożenia i czas zatrzymania?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (63, 9, 1, 'Czy zabezpieczono pracowników przed spadającymi lub wyrzucanymi przedmiotami?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.4', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (64, 10, 1, 'Czy maszyna stwarzająca zagrożenie emisją gazów, par, cieczy lub pyłów ma urządzenia do ich wychwytywania lub odprowadzania?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.5', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (65, 11, 1, 'Czy maszyna i jej części są stabilne (zamocowane lub ustawione tak, że nie grozi przewrócenie)?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.6', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (66, 12, 1, 'Czy zastosowano środki bezpieczeństwa przed ryzykiem rozpadu lub rozerwania się części maszyny?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.7', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (67, 13, 1, 'Czy części ruchome, przy których grozi wypadek przez kontakt mechaniczny, mają osłony lub urządzenia ochronne?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.8', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (68, 14, 1, 'Czy osłony i urządzenia ochronne są solidne, nie stwarzają dodatkowego zagrożenia i nie dają się łatwo usunąć ani unieruchomić?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.8', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (69, 15, 1, 'Czy osłony nie ograniczają bardziej niż to konieczne obserwacji cyklu pracy?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.8', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (70, 16, 1, 'Czy strefy pracy, regulacji i konserwacji maszyny są odpowiednio oświetlone?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.9', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (71, 17, 1, 'Czy części maszyny o wysokiej lub niskiej temperaturze zabezpieczono przed dotknięciem lub umieszczeniem zbyt blisko pracowników?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.10', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (72, 18, 1, 'Czy urządzenia ostrzegawcze maszyny są jednoznaczne i łatwo dostrzegalne?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.11', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (73, 19, 1, 'Czy czynności konserwacyjne można wykonywać przy zatrzymanej maszynie, a jeśli nie — w sposób bezpieczny?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.13', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (74, 20, 1, 'Czy maszyna ma łatwo rozpoznawalne urządzenia do odłączenia od każdego źródła energii?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.14', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (75, 21, 1, 'Czy na maszynie umieszczono ostrzeżenia i oznakowania niezbędne dla bezpieczeństwa pracowników?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.15', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (76, 22, 1, 'Czy do miejsc produkcji, regulacji i konserwacji zapewniono bezpieczny dostęp i bezpieczne przebywanie w nich?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.16', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (77, 23, 1, 'Czy maszynę zabezpieczono przed ryzykiem przegrzania, pożaru i wybuchu?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.17 i 2.18', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (78, 24, 1, 'Czy zabezpieczono pracowników przed porażeniem prądem elektrycznym przy dotyku bezpośrednim i pośrednim?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.19', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (79, 25, 1, 'Czy zabezpieczono pracowników przed zagrożeniami od energii innej niż elektryczna?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.14 i 2.17', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (80, 1, 0, 'Czy urządzenia sterownicze mające wpływ na bezpieczeństwo są widoczne, rozpoznawalne i odpowiednio oznakowane?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.1', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (81, 2, 0, 'Czy urządzenia sterownicze są umieszczone poza strefami zagrożenia, a ich użycie nie stwarza dodatkowego zagrożenia?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.1', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (82, 3, 0, 'Czy operator z głównego stanowiska sterowania widzi, że w strefie zagrożenia nie ma osób, lub czy uruchomienie poprzedza sygnał ostrzegawczy?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.1', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (83, 4, 0, 'Czy uruchomienie maszyny (także po zatrzymaniu) jest możliwe tylko przez celowe działanie na urządzenie sterownicze?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.2', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (84, 5, 0, 'Czy maszyna ma urządzenie do jej całkowitego i bezpiecznego zatrzymania?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (85, 6, 0, 'Czy każde stanowisko pracy ma urządzenie do zatrzymania całej maszyny lub jej części stosownie do zagrożenia?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (86, 7, 0, 'Czy polecenie zatrzymania ma pierwszeństwo przed poleceniem uruchomienia, a po zatrzymaniu zostaje odłączone zasilanie napędów?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (87, 8, 0, 'Czy maszyna ma urządzenie do zatrzymania awaryjnego, jeżeli wymaga tego rodzaj zagrożenia i czas zatrzymania?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (88, 9, 0, 'Czy zabezpieczono pracowników przed spadającymi lub wyrzucanymi przedmiotami?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.4', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (89, 10, 0, 'Czy maszyna stwarzająca zagrożenie emisją gazów, par, cieczy lub pyłów ma urządzenia do ich wychwytywania lub odprowadzania?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.5', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (90, 11, 0, 'Czy maszyna i jej części są stabilne (zamocowane lub ustawione tak, że nie grozi przewrócenie)?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.6', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (91, 12, 0, 'Czy zastosowano środki bezpieczeństwa przed ryzykiem rozpadu lub rozerwania się części maszyny?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.7', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (92, 13, 0, 'Czy części ruchome, przy których grozi wypadek przez kontakt mechaniczny, mają osłony lub urządzenia ochronne?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.8', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (93, 14, 0, 'Czy osłony i urządzenia ochronne są solidne, nie stwarzają dodatkowego zagrożenia i nie dają się łatwo usunąć ani unieruchomić?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.8', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (94, 15, 0, 'Czy osłony nie ograniczają bardziej niż to konieczne obserwacji cyklu pracy?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.8', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (95, 16, 0, 'Czy strefy pracy, regulacji i konserwacji maszyny są odpowiednio oświetlone?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.9', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (96, 17, 0, 'Czy części maszyny o wysokiej lub niskiej temperaturze zabezpieczono przed dotknięciem lub umieszczeniem zbyt blisko pracowników?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.10', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (97, 18, 0, 'Czy urządzenia ostrzegawcze maszyny są jednoznaczne i łatwo dostrzegalne?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.11', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (98, 19, 0, 'Czy czynności konserwacyjne można wykonywać przy zatrzymanej maszynie, a jeśli nie — w sposób bezpieczny?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.13', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (99, 20, 0, 'Czy maszyna ma łatwo rozpoznawalne urządzenia do odłączenia od każdego źródła energii?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.14', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (100, 21, 0, 'Czy na maszynie umieszczono ostrzeżenia i oznakowania niezbędne dla bezpieczeństwa pracowników?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.15', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (101, 22, 0, 'Czy do miejsc produkcji, regulacji i konserwacji zapewniono bezpieczny dostęp i bezpieczne przebywanie w nich?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.16', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (102, 23, 0, 'Czy maszynę zabezpieczono przed ryzykiem przegrzania, pożaru i wybuchu?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.17 i 2.18', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (103, 24, 0, 'Czy zabezpieczono pracowników przed porażeniem prądem elektrycznym przy dotyku bezpośrednim i pośrednim?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.19', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (104, 25, 0, 'Czy zabezpieczono pracowników przed zagrożeniami od energii innej niż elektryczna?', 'Dyrektywa 2009/104/WE, zał. I pkt 2.14 i 2.17', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (105, 26, 0, 'Czy ograniczono zagrożenia dla pracowników przewożonych na maszynie, w tym ryzyko przewrócenia się maszyny?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.1 i 3.1.4', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (106, 27, 0, 'Czy zapobieżono ryzyku zablokowania układów przeniesienia napędu między maszyną samojezdną a jej wyposażeniem lub przyczepą?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.2', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (107, 28, 0, 'Czy wały przenoszące napęd są zabezpieczone przed uszkodzeniem i kontaktem z podłożem?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.3', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (108, 29, 0, 'Czy maszynę z przewożonymi pracownikami wyposażono w konstrukcję chroniącą przed przewróceniem (ROPS) lub inne środki ochrony?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.4', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (109, 30, 0, 'Czy wózek jezdniowy z przewożonym pracownikiem ma zabezpieczenie przed skutkami przewrócenia (kabina, pasy, konstrukcja ochronna)?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.5', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (110, 31, 0, 'Czy maszynę samojezdną zabezpieczono przed uruchomieniem przez osoby nieuprawnione?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. a', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (111, 32, 0, 'Czy ograniczono skutki zderzenia maszyn poruszających się jednocześnie po torach?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. b', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (112, 33, 0, 'Czy maszyna samojezdna ma układ hamowania i unieruchamiania oraz awaryjne hamowanie w razie uszkodzenia układu głównego?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. c', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (113, 34, 0, 'Czy zapewniono odpowiednie pole widzenia kierowcy (lub urządzenia je poprawiające)?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. d', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (114, 35, 0, 'Czy maszyna używana w nocy lub w ciemności ma oświetlenie dostosowane do rodzaju pracy?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. e', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (115, 36, 0, 'Czy maszyna stwarzająca zagrożenie pożarowe ma odpowiedni sprzęt gaśniczy?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. f', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (116, 37, 0, 'Czy maszyna sterowana zdalnie zatrzymuje się samoczynnie po wyjściu poza zasięg sterowania?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. g', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', ''),
    (117, 38, 0, 'Czy maszyna sterowana zdalnie, mogąca uderzyć lub przygnieść pracownika, ma zabezpieczenie przed takim zagrożeniem?', 'Dyrektywa 2009/104/WE, zał. I pkt 3.1.6 lit. h', 'Rozporządzenie MG z 30.10.2002 (Dz. U. Nr 191, poz. 1596)', '');

-- Work table of the daily inspection card: refilled with the chosen machines each time
-- the card opens. An unmarked state or approval must stay NULL (0 is a mark).
CREATE TABLE KARTA_CODZIENNEGO_PRZEGLADU (
    ID_KCN INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_KCN INTEGER,
    -- 0 "OK", 1 "NOK"
    STAN_TECH INTEGER DEFAULT NULL,
    -- 0 "Tak", 1 "Nie", 2 "Warunkowo"
    DOPUSZCZENIE INTEGER DEFAULT NULL,
    UWAGI TEXT COLLATE POLISH_NOCASE
);

-- The default inspection type: the lowest id, which new inspections, production-line
-- inspections and new machines start with.
INSERT INTO TYPPRZEGLADU (ID_TPRZ, NAZWA_TPRZ, OPIS_TPRZ, ILE_OKRESOW_TPR, TYP_OKRESU_TPR, POWTORZEN_TPR)
VALUES (1, 'Przegląd', '', 1, 2, 1);

-- Inspection types with the default period unit in words.
CREATE VIEW qTypPrzegladu AS
SELECT t.ID_TPRZ AS id_tprz,
       t.NAZWA_TPRZ AS nazwa_tprz,
       t.OPIS_TPRZ AS opis_tprz,
       t.TYP_OKRESU_TPR AS typ_okresu_tpr,
       t.ILE_OKRESOW_TPR AS ile_okresow_tpr,
       CASE CAST(t.TYP_OKRESU_TPR AS INTEGER)
           WHEN 0 THEN 'dzień'
           WHEN 1 THEN 'tydzień'
           WHEN 2 THEN 'miesiąc'
           WHEN 3 THEN 'rok'
           ELSE ''
       END AS okres_text,
       t.POWTORZEN_TPR AS powtorzen_tpr
FROM TYPPRZEGLADU t;

-- One row per inspection: every PRZEGLADY column with the machine, its type and group,
-- the inspection type, the service firm and UDT inspector, the request number, the
-- production line's code, the receiving employee, the machine's current location, the
-- media costs and display texts.
-- data_max_prz: the machine's latest done date. data_poprz_liczona: the latest done date
-- of the machine's other inspections not after this one's done date (its planned date
-- while not done). Current location: a temporary location running today with an end
-- date, else a temporary one started without an end, else the permanent one.
-- Time texts: "<d>dni <h>godz <m>min " with days and hours left out while zero.
CREATE VIEW qPrzeglady AS
SELECT p.*,
       (SELECT x.DATA_WYK_PRZ FROM PRZEGLADY x
         WHERE x.ID_MAS_PRZ = p.ID_MAS_PRZ AND x.DATA_WYK_PRZ IS NOT NULL
         ORDER BY x.DATA_WYK_PRZ DESC
         LIMIT 1) AS data_max_prz,
       -- the range test on the raw value lets the index stop at the first match
       (SELECT l.DATA_WYK_PRZ FROM PRZEGLADY l
         WHERE l.ID_MAS_PRZ = p.ID_MAS_PRZ AND l.DATA_WYK_PRZ IS NOT NULL
           AND l.DATA_WYK_PRZ < date(coalesce(p.DATA_WYK_PRZ, p.DATA_NASTEPNEGO_PRZ), '+1 day')
           AND date(l.DATA_WYK_PRZ) <= date(coalesce(p.DATA_WYK_PRZ, p.DATA_NASTEPNEGO_PRZ))
           AND l.ID_PRZ <> p.ID_PRZ
         ORDER BY l.DATA_WYK_PRZ DESC
         LIMIT 1) AS data_poprz_liczona,
       CASE WHEN p.DATA_WYK_PRZ IS NULL THEN 'NIE' ELSE 'TAK' END AS wykonano_text,
       CASE WHEN p.REMONT_PRZ <> 0 THEN 'Remont' ELSE 'Przegląd' END AS remont_txt,
       m.KOD_MAS AS kod_mas,
       m.NAZWA_MAS AS nazwa_mas,
       m.NR_FABRYCZNY_MAS AS nr_fabryczny_mas,
       m.NR_INWENTARZOWY_MAS AS nr_inwentarzowy_mas,
       m.DOD_MAS1 AS dod_mas1,
       m.DOD_MAS2 AS dod_mas2,
       m.RODZAJ_MAS AS rodzaj_mas,
       CASE m.RODZAJ_MAS
           WHEN 0 THEN 'Maszyna'
           WHEN 1 THEN 'Osprzęt'
           WHEN 2 THEN 'Linia produkcyjna'
           WHEN 3 THEN 'Narzędzie'
           ELSE ''
       END AS rodzaj_mas_text,
       tma.NAZWA_TMA AS nazwa_tma,
       gru.NAZWA_GRU AS nazwa_gru,
       tp.NAZWA_TPRZ AS nazwa_tprz,
       knt.NAZWA_KNT AS nazwa_knt,
       udt.NAZWA_KNT AS Nazwa_udtknt,
       zgl.NR_ZGLOSZENIA_ZGL AS nr_zgloszenia_zgl,
       lpr.KOD_MAS AS kod_lpr,
       coalesce(odb.NAZWISKO_PRA, '') || ' ' || coalesce(odb.IMIE_PRA, '') AS PRA_ODB,
       (SELECT lk.MIEJSCE_LOK FROM LOKALIZACJE lk
         WHERE lk.ID_MAS_LOK = p.ID_MAS_PRZ
           AND ((lower(lk.STALA_LOK) = 'nie'
                 AND date(lk.DATA_OD_LOK) <= date('now', 'localtime')
                 AND (lk.DATA_DO_LOK IS NULL OR date(lk.DATA_DO_LOK) >= date('now', 'localtime')))
                OR lower(lk.STALA_LOK) = 'tak')
         ORDER BY CASE
                      WHEN lower(lk.STALA_LOK) = 'nie' AND lk.DATA_DO_LOK IS NOT NULL THEN 0
                      WHEN lower(lk.STALA_LOK) = 'nie' THEN 1
                      ELSE 2
                  END,
                  lk.ID_LOK DESC
         LIMIT 1) AS ostatnia_lok,
       (SELECT coalesce(sum(md.WARTOSC_MED), 0) FROM MEDIA md WHERE md.ID_PRZ_MED = p.ID_PRZ) AS med_prz_netto,
       (SELECT coalesce(sum(md.WARTOSC_MED), 0) FROM MEDIA md WHERE md.ID_PRZ_MED = p.ID_PRZ) AS koszt_med_prz,
       CASE WHEN CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) >= 1440
            THEN (CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) / 1440) || 'dni ' ELSE '' END
       || CASE WHEN CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) >= 60
            THEN ((CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) % 1440) / 60) || 'godz ' ELSE '' END
       || CASE WHEN CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) > 0
            THEN (CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) % 60) || 'min ' ELSE '' END AS czas_prz2,
       CASE WHEN CAST(coalesce(p.CZAS_POS_PRZ, 0) AS INTEGER) >= 1440
            THEN (CAST(coalesce(p.CZAS_POS_PRZ, 0) AS INTEGER) / 1440) || 'dni ' ELSE '' END
       || CASE WHEN CAST(coalesce(p.CZAS_POS_PRZ, 0) AS INTEGER) >= 60
            THEN ((CAST(coalesce(p.CZAS_POS_PRZ, 0) AS INTEGER) % 1440) / 60) || 'godz ' ELSE '' END
       || CASE WHEN CAST(coalesce(p.CZAS_POS_PRZ, 0) AS INTEGER) > 0
            THEN (CAST(coalesce(p.CZAS_POS_PRZ, 0) AS INTEGER) % 60) || 'min ' ELSE '' END AS czas_pos_prz2
FROM PRZEGLADY p
LEFT JOIN MASZYNY m ON m.ID_MAS = p.ID_MAS_PRZ
LEFT JOIN TYPMASZYNY tma ON tma.ID_TMA = m.ID_TMA_MAS
LEFT JOIN GRUPA gru ON gru.ID_GRU = m.ID_GRU_MAS
LEFT JOIN TYPPRZEGLADU tp ON tp.ID_TPRZ = p.ID_TPRZ_PRZ
LEFT JOIN KONTRAHENCI knt ON knt.ID_KNT = p.FK_KNT
LEFT JOIN KONTRAHENCI udt ON udt.ID_KNT = p.ID_UDTKNT_PRZ
LEFT JOIN ZGLOSZENIE zgl ON zgl.ID_ZGL = p.ID_ZGL_PRZ
LEFT JOIN PRZEGLADY_GRUPY pgr ON pgr.ID_PGR = p.ID_PGR_PRZ
LEFT JOIN MASZYNY lpr ON lpr.ID_MAS = pgr.ID_MID_PGR
LEFT JOIN PRACOWNICY odb ON odb.ID_PRA = p.ID_PRAODB_PRZ;

-- The inspections as the machine card, the inspection card print, the reservations and the
-- reports read them: the same rows and columns as qPrzeglady.
CREATE VIEW qPrzPrzeglady AS
SELECT * FROM qPrzeglady;

-- Checklist questions with the caption of their kind and, for the prints, a mark in the
-- column of the given answer.
CREATE VIEW v_listy_kontrolne_druk AS
SELECT lk.ID,
       lk.LP,
       lk.RODZAJ,
       lk.PYTANIE,
       lk.PODST_PRAW1,
       lk.PODST_PRAW2,
       lk.ODPOWIEDZ,
       CASE lk.RODZAJ
           WHEN 0 THEN 'Lista kontrolna dla maszyn przejezdnych'
           WHEN 1 THEN 'Lista kontrolna dla maszyn stacjonarnych'
           WHEN 2 THEN 'Wymagania inne (formalne) dla nowych maszyn wprowadzonych do obrotu'
           WHEN 3 THEN 'Wymagania zasadnicze (merytoryczne) dla nowych maszyn wprowadzonych do obrotu'
           WHEN 4 THEN 'Karta Kontrolna Maszyny'
           ELSE ''
       END AS RODZAJ_TXT,
       CASE WHEN upper(trim(coalesce(lk.ODPOWIEDZ, ''))) = 'TAK' THEN 'X' ELSE '' END AS ODP_TAK,
       CASE WHEN upper(trim(coalesce(lk.ODPOWIEDZ, ''))) = 'NIE' THEN 'X' ELSE '' END AS ODP_NIE,
       CASE WHEN upper(trim(coalesce(lk.ODPOWIEDZ, ''))) = 'NIE DOTYCZY' THEN 'X' ELSE '' END AS ODP_NIE_DOT
FROM LISTY_KONTROLNE lk;

-- The checklist lists post the answer through this view: write it into the question row.
CREATE TRIGGER TR_V_LISTY_KONTROLNE_DRUK_UPD
INSTEAD OF UPDATE ON v_listy_kontrolne_druk
BEGIN
    UPDATE LISTY_KONTROLNE
       SET LP = NEW.LP,
           RODZAJ = NEW.RODZAJ,
           PYTANIE = NEW.PYTANIE,
           PODST_PRAW1 = NEW.PODST_PRAW1,
           PODST_PRAW2 = NEW.PODST_PRAW2,
           ODPOWIEDZ = NEW.ODPOWIEDZ
     WHERE ID = OLD.ID;
END;

-- The daily inspection card: the work table's rows with their machine, its responsible
-- employee (surname and first name) and current location (rule of qPrzeglady), and marks
-- for the print in the column of the marked state and approval.
CREATE VIEW V_KARTA_CODZIENNEGO_PRZEGLADU AS
SELECT k.ID_KCN,
       k.ID_MAS_KCN,
       k.STAN_TECH,
       k.DOPUSZCZENIE,
       k.UWAGI,
       m.ID_MAS AS id_mas,
       m.KOD_MAS AS kod_mas,
       m.NAZWA_MAS AS nazwa_mas,
       m.NR_INWENTARZOWY_MAS AS nr_inwentarzowy_mas,
       (SELECT coalesce(pr.NAZWISKO_PRA, '') || ' ' || coalesce(pr.IMIE_PRA, '')
          FROM PRA2MAS pm JOIN PRACOWNICY pr ON pr.ID_PRA = pm.ID_PRA_P2M
         WHERE pm.ID_MAS_P2M = k.ID_MAS_KCN AND pm.ODP_P2M <> 0
         ORDER BY pm.ID_P2M DESC
         LIMIT 1) AS pra_odp_text,
       (SELECT lk.MIEJSCE_LOK FROM LOKALIZACJE lk
         WHERE lk.ID_MAS_LOK = k.ID_MAS_KCN
           AND ((lower(lk.STALA_LOK) = 'nie'
                 AND date(lk.DATA_OD_LOK) <= date('now', 'localtime')
                 AND (lk.DATA_DO_LOK IS NULL OR date(lk.DATA_DO_LOK) >= date('now', 'localtime')))
                OR lower(lk.STALA_LOK) = 'tak')
         ORDER BY CASE
                      WHEN lower(lk.STALA_LOK) = 'nie' AND lk.DATA_DO_LOK IS NOT NULL THEN 0
                      WHEN lower(lk.STALA_LOK) = 'nie' THEN 1
                      ELSE 2
                  END,
                  lk.ID_LOK DESC
         LIMIT 1) AS ostatnia_lok,
       CASE WHEN k.STAN_TECH = 0 THEN 'X' ELSE '' END AS ST_OK,
       CASE WHEN k.STAN_TECH = 1 THEN 'X' ELSE '' END AS ST_NOK,
       CASE WHEN k.DOPUSZCZENIE = 0 THEN 'X' ELSE '' END AS ST_TAK,
       CASE WHEN k.DOPUSZCZENIE = 1 THEN 'X' ELSE '' END AS ST_NIE,
       CASE WHEN k.DOPUSZCZENIE = 2 THEN 'X' ELSE '' END AS ST_WAR,
       m.KOD_MAS AS KOD,
       m.NAZWA_MAS AS NAZWA,
       m.NR_INWENTARZOWY_MAS AS NR_INW,
       (SELECT lk.MIEJSCE_LOK FROM LOKALIZACJE lk
         WHERE lk.ID_MAS_LOK = k.ID_MAS_KCN
           AND ((lower(lk.STALA_LOK) = 'nie'
                 AND date(lk.DATA_OD_LOK) <= date('now', 'localtime')
                 AND (lk.DATA_DO_LOK IS NULL OR date(lk.DATA_DO_LOK) >= date('now', 'localtime')))
                OR lower(lk.STALA_LOK) = 'tak')
         ORDER BY CASE
                      WHEN lower(lk.STALA_LOK) = 'nie' AND lk.DATA_DO_LOK IS NOT NULL THEN 0
                      WHEN lower(lk.STALA_LOK) = 'nie' THEN 1
                      ELSE 2
                  END,
                  lk.ID_LOK DESC
         LIMIT 1) AS LOKALIZACJA,
       (SELECT coalesce(pr.NAZWISKO_PRA, '') || ' ' || coalesce(pr.IMIE_PRA, '')
          FROM PRA2MAS pm JOIN PRACOWNICY pr ON pr.ID_PRA = pm.ID_PRA_P2M
         WHERE pm.ID_MAS_P2M = k.ID_MAS_KCN AND pm.ODP_P2M <> 0
         ORDER BY pm.ID_P2M DESC
         LIMIT 1) AS PRACOWNIK_ODP
FROM KARTA_CODZIENNEGO_PRZEGLADU k
LEFT JOIN MASZYNY m ON m.ID_MAS = k.ID_MAS_KCN;

-- The card's grid posts the marks and remarks through this view: write them into the
-- work table.
CREATE TRIGGER TR_V_KARTA_CODZIENNEGO_PRZEGLADU_UPD
INSTEAD OF UPDATE ON V_KARTA_CODZIENNEGO_PRZEGLADU
BEGIN
    UPDATE KARTA_CODZIENNEGO_PRZEGLADU
       SET STAN_TECH = NEW.STAN_TECH,
           DOPUSZCZENIE = NEW.DOPUSZCZENIE,
           UWAGI = NEW.UWAGI
     WHERE ID_KCN = OLD.ID_KCN;
END;
