/*
 * These tests run the insert, load and update of a machine record against a real SQLite file and
 * check three results of each save: the returned code, the stored rows and the messages shown. A
 * save returns 1 when it went through and -1099 when it was refused or failed. A typical test
 * fills a MachineRecord, adds it, changes it, saves again and then reads the tables with plain
 * SQL, so that a mistake shared by save and load can't hide. The recorded alerts accumulate within
 * a test, so they are cleared before a step whose messages are counted, and replies to questions
 * are queued before the save that asks them.
 */
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QString>
#include <functional>

#include "core/ColumnChanges.h"
#include "core/DatabaseBusy.h"
#include "machines/MaszynaRecord.h"
#include "machines/MaszynyFrameServices.h"
#include "machines/tests/MachinesTestFixture.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/BusyFailures.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/TwoWorkstations.h"

namespace {

using machines::MachineRecord;

// Takes the day from the program's clock and gives it the form in which the tests read dates back
// as text, such as 2024-03-05.
QString today() {
    return platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
}

// Each test works on its own copy of the template database, made in SetUp, so rows and codes never
// carry over from one test to another.
class MaszynaRecordTest : public machinestest::DataTest {
protected:
    // Code and name are the two fields a save refuses to take blank, so this is about the smallest
    // record that can be stored; other fields stay at the defaults of MachineRecord.
    static MachineRecord bare(const QString& code) {
        MachineRecord r;
        r.Code = code;
        r.Name = QStringLiteral("Tokarka");
        return r;
    }

    // Uses EXPECT rather than ASSERT because a gtest ASSERT can't be used in a function that
    // returns a value. After a failed insert the test therefore goes on with whatever id was left.
    QString add(const MachineRecord& r) {
        QString id;
        EXPECT_EQ(machines::InsertMachine(r, &id), 1) << r.Code.toStdString();
        return id;
    }

    // Both arguments are pasted into the SQL without quotes, so they must be a plain column name
    // and a numeric id. A missing machine gives the text "<no row>", not an empty string.
    QString field(const QString& column, const QString& id) {
        return one("select " + column + " from maszyny where id_mas = " + id);
    }
};

// Stores one machine per case, then tries to insert a second whose code or bar code differs only
// in case, in outer blanks or in characters that a pattern search would treat as wildcards.
TEST_F(MaszynaRecordTest, CodesAndBarCodesCollideWithoutRegardToCaseAndBlanks) {
    struct Case {
        const char* stored;
        const char* typed;
        bool barCode;
        bool refused;
    };
    // The typed text must be compared as literal text. As a LIKE pattern, "a%c" and "a_c" would
    // match the stored "abc", and in the Access dialect "[x]b" would match "xb", so free codes
    // would be refused; "A[B]C" must still collide with "a[b]c". The bar code " ab " collides with
    // "AB", but "ab" doesn't collide with the longer "abc".
    const Case cases[] = {
        {"abc", "ABC", false, true},  {"ab", " AB ", false, true},     {"abc", "a%c", false, false},
        {"abc", "a_c", false, false}, {"a[b]c", "A[B]C", false, true}, {"xb", "[x]b", false, false},
        {" ab ", "AB", true, true},   {"ab", "abc", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // The numbered codes S1, T1 and so on differ within a case, so in the bar code cases the
        // code itself can't be what causes the refusal.
        MachineRecord stored = bare(QStringLiteral("S%1").arg(n));
        MachineRecord typed = bare(QStringLiteral("T%1").arg(n));
        // These are references into the two records, so the assignments below overwrite the chosen
        // field in the record that gets saved.
        QString& storedField = c.barCode ? stored.BarCode : stored.Code;
        QString& typedField = c.barCode ? typed.BarCode : typed.Code;
        storedField = QString::fromUtf8(c.stored);
        typedField = QString::fromUtf8(c.typed);
        add(stored);
        alerts.clear();
        machines::MachineSaveFault fault;

        const int result = machines::InsertMachine(typed, nullptr, &fault);

        // A refusal also has to name the input field at fault, which is checked below together
        // with the wording.
        EXPECT_EQ(result, c.refused ? -1099 : 1) << c.stored << " / " << c.typed;
        if (c.refused) {
            // ASSERT stops the test here if no alert came, since alerts[0] would otherwise read
            // past the end.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].text,
                      c.barCode ? QStringLiteral("Istnieje już urządzenie o takim kodzie kreskowym")
                                : QStringLiteral("Maszyna o podanym kodzie istnieje już w "
                                                 "bazie!\nNależy wpisać unikalny kod maszyny."));
            EXPECT_EQ(fault.Control, c.barCode ? "edKodKreskowy" : "editKod");
        }
        // Clear the table for the next case.
        exec(QStringLiteral("delete from maszyny"));
    }
}

// The check for a taken code must skip the machine's own row. "m-1" collides with the other
// machine's "M-1" despite the case, while saving "M-2" over itself goes through and stores the new
// name.
TEST_F(MaszynaRecordTest, UpdateRefusesAnotherMachinesCodeButKeepsItsOwn) {
    add(bare(QStringLiteral("M-1")));
    MachineRecord r = bare(QStringLiteral("M-2"));
    r.Id = add(r);
    r.Code = QStringLiteral("m-1");
    EXPECT_EQ(machines::UpdateMachine(r), -1099);
    EXPECT_EQ(alertTexts().last(),
              QStringLiteral("Maszyna o podanym kodzie istnieje już w bazie!\nNie można zapisać "
                             "maszyny o tym samym kodzie!\nProszę zmienić kod maszyny!"));
    r.Code = QStringLiteral("M-2");
    r.Name = QStringLiteral("Frezarka");
    EXPECT_EQ(machines::UpdateMachine(r), 1);
    EXPECT_EQ(field(QStringLiteral("nazwa_mas"), r.Id), QStringLiteral("Frezarka"));
}

// A field holding only blanks counts as empty. The second record has a valid code, so its refusal
// can come only from the name.
TEST_F(MaszynaRecordTest, EmptyCodeOrNameIsRefusedBeforeAnyWrite) {
    EXPECT_EQ(machines::InsertMachine(bare(QStringLiteral("  "))), -1099);
    MachineRecord noName = bare(QStringLiteral("X"));
    noName.Name = QStringLiteral(" ");
    EXPECT_EQ(machines::InsertMachine(noName), -1099);
    EXPECT_EQ(alertTexts(), QStringList({QStringLiteral("Pole 'Kod:' nie może być puste!"),
                                         QStringLiteral("Pole 'Nazwa:' nie może być puste!")}));
    EXPECT_EQ(count(QStringLiteral("maszyny")), 0);
}

// The code is given with blanks around it and is stored trimmed, as "M-1". Besides the machine's
// own row, the insert writes a row in maszynyid, a first one in przeglady and an entry in
// historia.
TEST_F(MaszynaRecordTest, ABareNewMachineGetsTheDefaultsAndItsCompanionRows) {
    const QString id = add(bare(QStringLiteral(" M-1 ")));

    // Here & joins text and treats NULL as empty, so a NULL column shows as nothing between two
    // bars. That would look the same as a stored empty string, so the final iif adds "NULL" only
    // when the bar code and data_wyc_mas are really NULL.
    const QString row = one(
        "select kod_mas & '|' & nazwa_mas & '|' & data_zakupu_mas & '|' & data_odbioru_mas & '|' "
        "& id_tma_mas & '|' & id_cma_mas & '|' & id_gru_mas & '|' & fk_knt & '|' & "
        "rok_produkcji_mas & '|' & udt_mas & '|' & data_udt_mas & '|' & rodzaj_mas & '|' & "
        "kod_kreskowy_mas & '|' & ID_PRA_ODEBRAL_MAS & '|' & nazwisko_zmiany_mas & '|' & "
        "data_zmiany_mas & '|' & cena_wyp_mas & '|' & data_wyc_mas & '|' & "
        "iif(isnull(kod_kreskowy_mas) and isnull(data_wyc_mas), 'NULL', '') from maszyny where "
        "id_mas = " +
        id);
    // %1 stands for today in every place and %2 for the current year. The login "jkowal" of the
    // test session is stored in capitals by an insert; an update stores it as typed.
    EXPECT_EQ(row, QStringLiteral("M-1|Tokarka|%1|%1|1|1|1|1|%2|Nie|%1|0||1|JKOWAL|%1|0||NULL")
                       .arg(today())
                       .arg(platform::clock::Today().year()));
    EXPECT_EQ(count("maszynyid where id_mid = " + id), 1);
    // Unlike &, the || operator gives NULL as soon as one part is NULL, so this match also proves
    // that all four columns were filled.
    EXPECT_EQ(one("select data_prz || '|' || data_wyk_prz || '|' || id_tprz_prz || '|' || fk_knt "
                  "from przeglady where id_mas_prz = " +
                  id),
              QStringLiteral("%1|%1|1|1").arg(today()));
    // A row in pomiary is made only when the record has a measurement date, and this one has none.
    EXPECT_EQ(count(QStringLiteral("pomiary")), 0);
    // The akcja column is 0 for an insert; an update adds an entry with 1.
    EXPECT_EQ(one("select modul || '/' || akcja || '/' || rec_id || '/' || kod from historia"),
              "1/0/" + id + "/M-1");
    EXPECT_TRUE(alerts.empty());
}

// Texts with apostrophes, a closing bracket, a semicolon and a comment mark would end an SQL
// literal early if they were pasted in unescaped, so each must come back from the database
// unchanged.
TEST_F(MaszynaRecordTest, ApostrophesRoundTripThroughInsertLoadAndUpdate) {
    MachineRecord r = bare(QStringLiteral("O'1"));
    r.Name = QStringLiteral("Prasa 'Duża'");
    r.Description = QStringLiteral("Nie ruszać ' bez zgody '');--");
    r.Features[4] = QStringLiteral("5'');");
    // Blanks around this field are part of the value and must survive, whereas those around a code
    // are trimmed.
    r.Extra1 = QStringLiteral(" d'1 ");
    // Two certificates may share a name and the second has no number; both must be stored.
    r.Certificates = {{QStringLiteral("CE'1"), QStringLiteral("N'2"), QString()},
                      {QStringLiteral("CE'1"), QString(), QString()}};
    // Setting this date makes the insert add a row to pomiary with an automatic note, and the load
    // reads the date and the protocol back.
    r.LastMeasurementDate = QDate(2024, 3, 5);
    r.MeasurementProtocol = QStringLiteral("P'7");
    r.Id = add(r);

    MachineRecord loaded;
    // An unknown id gives 0 rather than an error and leaves the record's code empty.
    EXPECT_EQ(machines::LoadMachine(QStringLiteral("999"), loaded), 0);
    EXPECT_EQ(loaded.Code, QString());
    ASSERT_EQ(machines::LoadMachine(r.Id, loaded), 1);
    EXPECT_EQ(loaded.Code, r.Code);
    EXPECT_EQ(loaded.Name, r.Name);
    EXPECT_EQ(loaded.Description, r.Description);
    EXPECT_EQ(loaded.Features, r.Features);
    EXPECT_EQ(loaded.Extra1, r.Extra1);
    ASSERT_EQ(loaded.Certificates.size(), 2);
    EXPECT_EQ(loaded.Certificates[0].Name, QStringLiteral("CE'1"));
    EXPECT_EQ(loaded.Certificates[0].Number, QStringLiteral("N'2"));
    EXPECT_EQ(loaded.MeasurementProtocol, QStringLiteral("P'7"));
    EXPECT_EQ(loaded.LastMeasurementDate, QDate(2024, 3, 5));
    // No type or group was given, so the machine got the default entries, whose name is "(brak)".
    EXPECT_EQ(loaded.TypeName, QStringLiteral("(brak)"));
    EXPECT_EQ(loaded.GroupName, QStringLiteral("(brak)"));
    EXPECT_EQ(loaded.FeatureNames, machines::DefaultFeatureNames());
    EXPECT_EQ(one("select uwagi_pom from pomiary"), QStringLiteral("Pomiar dodany automatycznie."));

    // The record saved here is the loaded one, so values that have already been through the
    // database once are written a second time.
    loaded.Description += QStringLiteral(" i 'więcej'");
    // Without a list of changed columns the update writes the whole record, so this single
    // certificate replaces both earlier ones.
    loaded.Certificates = {{QStringLiteral("UDT'3"), QStringLiteral("9"), QString()}};
    ASSERT_EQ(machines::UpdateMachine(loaded), 1);
    MachineRecord again;
    ASSERT_EQ(machines::LoadMachine(r.Id, again), 1);
    EXPECT_EQ(again.Description, loaded.Description);
    ASSERT_EQ(again.Certificates.size(), 1);
    EXPECT_EQ(again.Certificates[0].Name, QStringLiteral("UDT'3"));
    EXPECT_EQ(field(QStringLiteral("nazwisko_zmiany_mas"), r.Id), QStringLiteral("jkowal"));
    EXPECT_EQ(one("select group_concat(akcja) from historia where rec_id = " + r.Id),
              QStringLiteral("0,1"));
}

// A type or group name is looked up without regard to case but as a whole literal: "tokarka" finds
// TOKARKA and not TOKARKA_CNC, and "TOKARKA%" finds nothing.
TEST_F(MaszynaRecordTest, DictionaryNamesAreFoundExactlyOrRefused) {
    exec(QStringLiteral("insert into typmaszyny (nazwa_tma) values ('TOKARKA')"));
    exec(QStringLiteral("insert into typmaszyny (nazwa_tma) values ('TOKARKA_CNC')"));
    MachineRecord r = bare(QStringLiteral("M-1"));
    r.TypeName = QStringLiteral("tokarka");
    const QString id = add(r);
    EXPECT_EQ(one("select nazwa_tma from typmaszyny where id_tma = " +
                  field(QStringLiteral("id_tma_mas"), id)),
              QStringLiteral("TOKARKA"));

    // A group's named features replace the defaults.
    exec(QStringLiteral("insert into grupa (nazwa_gru, cecha2_gru) values ('PRASY', 'Nacisk')"));
    MachineRecord press = bare(QStringLiteral("P-1"));
    press.GroupName = QStringLiteral("prasy");
    MachineRecord loaded;
    ASSERT_EQ(machines::LoadMachine(add(press), loaded), 1);
    EXPECT_EQ(loaded.GroupName, QStringLiteral("PRASY"));
    // The group names only its second feature, so the first and third keep their default names.
    EXPECT_EQ(loaded.FeatureNames.mid(0, 3), QStringList({"Cecha I", "Nacisk", "Cecha III"}));

    // The code changes too, because "M-1" is already stored and could itself be a reason for
    // refusal.
    r.Code = QStringLiteral("M-2");
    r.TypeName = QStringLiteral("TOKARKA%");
    EXPECT_EQ(machines::InsertMachine(r), -1099);
    EXPECT_EQ(alertTexts().last(),
              QStringLiteral("Nie można znaleźć typu maszyny w bazie danych!"));
    // An empty type name falls back to the default instead of being refused, so only the unknown
    // group can stop this save.
    r.TypeName.clear();
    r.GroupName = QStringLiteral("Brak takiej");
    EXPECT_EQ(machines::InsertMachine(r), -1099);
    EXPECT_EQ(alertTexts().last(),
              QStringLiteral("Nie można znaleźć grupy maszyny w bazie danych!"));
}

// A trigger makes one of the later inserts of the save fail. The rows written before it in the
// same transaction, the machine's own included, must then be gone.
TEST_F(MaszynaRecordTest, AFailedWriteRollsBackAndIsShownAfterTheRollback) {
    struct Case {
        const char* trigger;
        const char* message;
    };
    const Case cases[] = {
        {"create trigger t before insert on maszynyid begin select raise(abort, 'no'); end",
         "Nie można zapisać maszyny do bazy danych!"},
        {"create trigger t before insert on certyfikaty begin select raise(abort, 'no'); end",
         "Nie można zapisać certyfikatów dla maszyny!"},
    };
    MachineRecord r = bare(QStringLiteral("M-1"));
    // The certificate is needed for the second case, since without one nothing would be inserted
    // into certyfikaty and its trigger would never fire.
    r.Certificates = {{QStringLiteral("CE"), QStringLiteral("1"), QString()}};
    for (const Case& c : cases) {
        exec(QString::fromUtf8(c.trigger));
        // The trigger is created, and later dropped, by plain SQL, so the connection is told each
        // time to discard what it knows of the schema.
        db().invalidateSchema();
        alerts.clear();
        EXPECT_EQ(machines::InsertMachine(r), -1099);
        EXPECT_EQ(count(QStringLiteral("maszyny")), 0);
        EXPECT_EQ(count(QStringLiteral("przeglady")), 0);
        EXPECT_EQ(count(QStringLiteral("historia")), 0);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text, QString::fromUtf8(c.message));
        // Level 0 means that the transaction had ended before the message appeared. A message
        // shown inside it would keep the database locked for as long as the user took to close it.
        EXPECT_EQ(alerts[0].transactionLevel, 0);
        exec(QStringLiteral("drop trigger t"));
        db().invalidateSchema();
    }
}

// Turning a machine into equipment loses its links to equipment, so the save asks first. Neither a
// "no" nor a later refusal may remove the links; only the third save, which succeeds, does.
TEST_F(MaszynaRecordTest, AKindChangeDropsTheLinksOnlyWithASuccessfulSave) {
    MachineRecord machine = bare(QStringLiteral("M-1"));
    machine.Id = add(machine);
    const QString equipment = add(bare(QStringLiteral("O-1")));
    // This machine exists only so that the code "taken" below is refused.
    add(bare(QStringLiteral("TAKEN")));
    ASSERT_GT(machines::LinkEquipmentToMachine(machine.Id, equipment), 0);
    const QString links = "mas2mas where id_mas_m2m = " + machine.Id;

    machine.Kind = 1;
    answers = {2};  // "Nie"
    EXPECT_EQ(machines::UpdateMachine(machine), -1099);
    EXPECT_EQ(alertTexts().last(),
              QStringLiteral(" Zmiana rodzaju urządzenia na osprzęt spowoduje utratę powiązań z "
                             "osprzętem! Kontynuować? "));
    EXPECT_EQ(count(links), 1);

    machine.Code = QStringLiteral("taken");  // "Tak", then the code check refuses
    EXPECT_EQ(machines::UpdateMachine(machine), -1099);
    // The question comes before the code check, so the links may not be deleted at the moment of
    // the answer; the kind must still be 0 as well.
    EXPECT_EQ(count(links), 1);
    EXPECT_EQ(field(QStringLiteral("rodzaj_mas"), machine.Id), QStringLiteral("0"));

    machine.Code = QStringLiteral("M-1");
    EXPECT_EQ(machines::UpdateMachine(machine), 1);
    EXPECT_EQ(count(links), 0);
    EXPECT_EQ(field(QStringLiteral("rodzaj_mas"), machine.Id), QStringLiteral("1"));
}

TEST_F(MaszynaRecordTest, ThePendingPhotoIsStoredUnderTheMachineId) {
    const QString file = home.file(QStringLiteral("foto.jpg"));
    // The ASSERT inside leaves only this lambda, not the test. The file is closed, and so fully
    // written, when f goes out of scope, before the save reads it.
    auto write = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The literal is split because "f" is a hex digit and would otherwise be read as part of the
    // escape \xD8. The length is 2 bytes plus the 5 of "first", and the same bytes appear below as
    // FFD8 followed by 6669727374.
    write(
        QByteArray("\xFF\xD8"
                   "first",
                   7));
    MachineRecord r = bare(QStringLiteral("M-1"));
    r.PendingPhotoFile = file;
    r.Id = add(r);
    EXPECT_EQ(one("select hex(foto) from maszyny_foto where id_mfo = " + r.Id),
              QStringLiteral("FFD86669727374"));

    write(
        QByteArray("\xFF\xD8"
                   "second",
                   8));
    ASSERT_EQ(machines::UpdateMachine(r), 1);
    // The second photo replaces the first under the same id, so there is still one row, now 2 + 6
    // = 8 bytes long.
    EXPECT_EQ(count(QStringLiteral("maszyny_foto")), 1);
    EXPECT_EQ(one("select length(foto) from maszyny_foto"), QStringLiteral("8"));

    QFile::remove(file);  // a pending file gone from the disk is skipped silently
    ASSERT_EQ(machines::UpdateMachine(r), 1);
    EXPECT_EQ(one("select length(foto) from maszyny_foto"), QStringLiteral("8"));
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace

namespace {

// Columns and certificates the card did not change keep what is stored (a name with spaces
// around, no number); a column the card changed is written as shown, even when it shows what
// it showed, and a changed list of certificates is written as shown.
TEST_F(MaszynaRecordTest, ColumnsAndCertificatesTheCardDidNotChangeKeepWhatIsStored) {
    MachineRecord machine = bare(QStringLiteral("M-1"));
    const QString id = add(machine);
    // Plain SQL is used because an ordinary save would trim the name, and the test needs a stored
    // value that differs from what a save would write.
    exec(QStringLiteral("update maszyny set nazwa_mas = '  Tokarka  ' where id_mas = %1").arg(id));
    exec(QStringLiteral("insert into certyfikaty (nazwa_cer, numer_cer, id_mas_cer) values "
                        "('  CE  ', NULL, %1), ('UDT', '7', %1)")
             .arg(id));
    // The id is part of the text, so deleting a certificate and inserting it again would show up
    // even with equal contents. NULL gets its own mark, so a number rewritten as an empty string
    // would show up too.
    const QString stored =
        QStringLiteral(
            "select group_concat(r, ';') from (select id_cer || '|' || nazwa_cer || '|' || "
            "coalesce(numer_cer, '<NULL>') as r from certyfikaty where id_mas_cer = %1 order by "
            "id_cer)")
            .arg(id);
    const QString before = one(stored);
    MachineRecord opened;
    ASSERT_EQ(machines::LoadMachine(id, opened), 1);
    MachineRecord r = opened;
    r.Description = QStringLiteral("po remoncie");
    core::ColumnChanges changes;
    // The update writes only the columns named here, so the stored blanks around the name must
    // survive this save.
    changes.add(QStringLiteral("opis_mas"));
    EXPECT_EQ(machines::UpdateMachine(r, nullptr, &changes), 1);
    EXPECT_EQ(one("select opis_mas from maszyny where id_mas = " + id),
              QStringLiteral("po remoncie"));
    EXPECT_EQ(field(QStringLiteral("nazwa_mas"), id), QStringLiteral("  Tokarka  "));
    EXPECT_EQ(one(stored), before);

    // The name in the record hasn't been edited, but once its column is listed it is written in
    // trimmed form: "  Tokarka  " becomes "Tokarka".
    changes.add(QStringLiteral("nazwa_mas"));
    EXPECT_EQ(machines::UpdateMachine(r, nullptr, &changes), 1);
    EXPECT_EQ(field(QStringLiteral("nazwa_mas"), id), QStringLiteral("Tokarka"));
    EXPECT_EQ(one(stored), before);

    // A certificate removed on the card is deleted; the other keeps its stored row.
    core::DetailRows certificates = machines::CertificateRows();
    // Remembers the stored certificates before the list is edited, which lets the save tell a
    // removed row from an untouched one.
    certificates.remember(id);
    r.Certificates.removeLast();
    changes.add(machines::kCertificatesColumn);
    EXPECT_EQ(machines::UpdateMachine(r, nullptr, &changes, &certificates), 1);
    // Only the part before the first semicolon is left, the CE row with its old id, its blanks and
    // its NULL number.
    EXPECT_EQ(one(stored), before.section(QLatin1Char(';'), 0, 0));
}

// The card's save over another workstation's change of the column the clerk changed asks
// first; the other's change of another column or certificate is kept with no question, and a
// certificate both changed asks too.
TEST_F(MaszynaRecordTest, SaveOverAnotherWorkstationsChangeAsksFirst) {
    int n = 0;
    zelmtest::CheckedRecord machine;
    // The shared check may add several machines, and the counter gives each a code of its own:
    // W-1, W-2 and so on.
    machine.add = [&] { return add(bare(QStringLiteral("W-%1").arg(++n))); };
    // The row is remembered as the card saw it on opening; the save compares against this to
    // notice a change made in between.
    machine.load = [](const QString& id, core::SaveCheck& check) {
        check.remember(QStringLiteral("maszyny"), QStringLiteral("id_mas"), id);
    };
    machine.save = [&](const QString& id, core::SaveCheck& check) {
        // The code and name here differ from the stored ones on purpose or not at all matters
        // little to the save, because only opis_mas is listed as changed.
        MachineRecord r = bare(QStringLiteral("X-%1").arg(id));
        r.Id = id;
        r.Description = QStringLiteral("B");
        core::ColumnChanges changes;
        changes.setCheck(&check);
        changes.add(QStringLiteral("opis_mas"));
        return machines::UpdateMachine(r, nullptr, &changes);
    };
    machine.valueSql = QStringLiteral("select opis_mas from maszyny where id_mas = %1");
    machine.otherUpdate = QStringLiteral("update maszyny set opis_mas = 'A' where id_mas = %1");
    machine.otherDelete = QStringLiteral("delete from maszyny where id_mas = %1");
    machine.mine = QStringLiteral("B");
    machine.theirs = QStringLiteral("A");
    zelmtest::ExpectSaveAsksOverAnotherWorkstation(
        *this, db(), home.file(QStringLiteral("db/maszyny.mdb")), machine);

    // The card removes one certificate and renames another; the other workstation adds one,
    // renames a third and changes the machine's name.
    const QString id = machine.add();
    // The ids are fixed so that the other workstation's SQL and the expected texts below can name
    // the rows.
    exec(QStringLiteral("insert into certyfikaty (id_cer, nazwa_cer, numer_cer, id_mas_cer) "
                        "values (901, 'CE', '1', %1), (902, 'UDT', '2', %1), (903, 'ISO', '3', "
                        "%1)")
             .arg(id));
    const auto certificates = [&] {
        return one(QStringLiteral("select group_concat(r, ';') from (select id_cer || '|' || "
                                  "nazwa_cer || '|' || numer_cer as r from certyfikaty where "
                                  "id_mas_cer = %1 order by id_cer)")
                       .arg(id));
    };
    // Plays one session at the card: remember and load, let the other workstation write, then edit
    // and save. The other's write has to fall between the remembering and the save, or there would
    // be no conflict to find.
    const auto cardSave = [&](const QString& otherSql, int answer) {
        core::SaveCheck check;
        check.remember(QStringLiteral("maszyny"), QStringLiteral("id_mas"), id);
        core::DetailRows rows = machines::CertificateRows();
        rows.remember(id);
        check.addList(&rows);
        MachineRecord r;
        // A lambda that returns a value can't use ASSERT, so a failed load is reported by hand. It
        // returns 0, which matches neither expected result, and the size check protects the two
        // list edits below.
        if (machines::LoadMachine(id, r) != 1 || r.Certificates.size() < 2) {
            ADD_FAILURE() << "not loaded: " << r.Certificates.size();
            return 0;
        }
        platform::db::Connection other;
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.executeScript(otherSql);
        // After the first row is removed, index 0 is the former second one: 901 goes and 902 is
        // renamed.
        r.Certificates.removeFirst();
        r.Certificates[0].Name = QStringLiteral("UDT-B");
        core::ColumnChanges changes;
        changes.setCheck(&check);
        changes.add(machines::kCertificatesColumn);
        alerts.clear();
        answers = {answer};
        return machines::UpdateMachine(r, nullptr, &changes, &rows);
    };
    EXPECT_EQ(cardSave(QStringLiteral("insert into certyfikaty (id_cer, nazwa_cer, numer_cer, "
                                      "id_mas_cer) values (904, 'PZH', '4', %1); update "
                                      "certyfikaty set numer_cer = '33' where id_cer = 903; "
                                      "update maszyny set nazwa_mas = 'Frezarka' where id_mas = "
                                      "%1;")
                           .arg(id),
                       core::AlertYes),
              1);
    // An answer was queued, but no question may appear, since the two sides touched different rows
    // and columns.
    EXPECT_TRUE(alerts.empty());
    // Both sides' work is merged: 901 removed and 902 renamed by the card, 903 renumbered and 904
    // added by the other workstation.
    EXPECT_EQ(certificates(), QStringLiteral("902|UDT-B|2;903|ISO|33;904|PZH|4"));
    EXPECT_EQ(field(QStringLiteral("nazwa_mas"), id), QStringLiteral("Frezarka"));

    // Both rename the same certificate: the question; "Nie" keeps the other's.
    exec(QStringLiteral("delete from certyfikaty where id_mas_cer = %1").arg(id));
    exec(QStringLiteral("insert into certyfikaty (id_cer, nazwa_cer, numer_cer, id_mas_cer) "
                        "values (901, 'CE', '1', %1), (902, 'UDT', '2', %1)")
             .arg(id));
    const QString bothRename =
        QStringLiteral("update certyfikaty set nazwa_cer = 'UDT-A' where id_cer = 902");
    EXPECT_EQ(cardSave(bothRename, core::AlertNo), -1099);
    EXPECT_EQ(alertTexts(), QStringList{core::SaveConflictText});
    // "Nie" drops the whole save, so 901 is still there although the card had removed it.
    EXPECT_EQ(certificates(), QStringLiteral("901|CE|1;902|UDT-A|2"));
    // "Tak" writes this clerk's.
    exec(QStringLiteral("update certyfikaty set nazwa_cer = 'UDT' where id_cer = 902"));
    EXPECT_EQ(cardSave(bothRename, core::AlertYes), 1);
    EXPECT_EQ(alertTexts(), QStringList{core::SaveConflictText});
    // With "Tak" the removal of 901 is carried out too, and the card's name replaces the other's
    // UDT-A.
    EXPECT_EQ(certificates(), QStringLiteral("902|UDT-B|2"));
}

}  // namespace

// A save that meets a fault of the database (another program holding the lock, a read-only
// file, a damaged page) tells the cause, never a false reason (the code "taken"), writes
// nothing, and works once the cause is gone.
TEST_F(MaszynaRecordTest, ADatabaseFaultIsToldByItsCauseAndWritesNothing) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    const QString taken = QStringLiteral(
        "Maszyna o podanym kodzie istnieje już w bazie!\nNależy wpisać unikalny "
        "kod maszyny.");
    // Declared ahead of the cases that are built with it, so it is destroyed after them.
    platform::db::Connection other;
    std::vector<zelmtest::DatabaseFault> cases =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path);
    cases.push_back(zelmtest::DamagedTableFault(db(), path, "MASZYNY"));
    for (const zelmtest::DatabaseFault& c : cases) {
        platform::db::forgetBusyWait();
        c.fault();
        // Read after the fault is set up, because damaging a page changes the file itself; from
        // here on only the save could change it.
        const QByteArray before = zelmtest::FileBytes(path);
        alerts.clear();
        messages.clear();

        EXPECT_EQ(machines::InsertMachine(bare(QStringLiteral("M-1"))), -1099) << c.what;

        // Comparing the bytes needs no query, which could itself fail on a locked or damaged
        // database.
        EXPECT_EQ(zelmtest::FileBytes(path), before) << c.what << ": written";
        const QStringList shown = alertTexts();
        EXPECT_FALSE(shown.contains(taken)) << c.what;
        ASSERT_EQ(shown.size(), 1) << c.what << ": " << shown.join(" / ").toStdString();
        EXPECT_TRUE(shown[0].contains(c.phrase)) << c.what << ": " << shown[0].toStdString();
        // Raw SQLite errors are in English, such as "database is locked"; none of them may reach
        // the user.
        for (const QString& message : messages)
            EXPECT_FALSE(message.contains(QStringLiteral("database"))) << c.what;

        c.cure();
        platform::db::forgetBusyWait();
        alerts.clear();
        // The same code is used again, so success also shows that the failed attempt left no
        // machine behind.
        EXPECT_EQ(machines::InsertMachine(bare(QStringLiteral("M-1"))), 1) << c.what;
        EXPECT_TRUE(alerts.empty()) << c.what;
        // Frees the code "M-1" for the next case.
        exec(QStringLiteral("delete from maszyny"));
    }
}
