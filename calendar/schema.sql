-- Calendar, notifications, e-mails and internal messages.

-- Calendar event types. Ids 1..12 are fixed numbers in the program.
CREATE TABLE TYPY_ZADAN (
    ID_TPZ INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_TPZ TEXT(50) COLLATE POLISH_NOCASE,
    -- Windows colour value: red + 256 * green + 65536 * blue; 0 is black.
    KOLOR_TPZ INTEGER DEFAULT 0,
    -- A system type cannot be deleted and keeps its name.
    SYS_TPZ BOOLEAN NOT NULL DEFAULT 0
);

-- Calendar events: one row per dated fact of another module, or a free event.
CREATE TABLE ZADANIA (
    ID_ZAD INTEGER PRIMARY KEY AUTOINCREMENT,
    -- Id of the source record in the table the event type names; no foreign key, it points
    -- at different tables by type. Empty for free events.
    ID_FK_ZAD INTEGER,
    -- A type may be deleted while events still use it (the program does not look), so no
    -- foreign key.
    ID_TPZ_ZAD INTEGER,
    DATA_OD_ZAD DATETIME,
    -- Approval date; NULL while the event is not approved.
    DATA_DO_ZAD DATETIME,
    OPIS_ZAD TEXT COLLATE POLISH_NOCASE,
    -- Machine and employees: 0 stands for none, so no foreign keys.
    ID_MAS_ZAD INTEGER,
    ID_PRA_ZAD INTEGER,
    ID_PRA_ZGL_ZAD INTEGER,
    ID_PRA_WYK_ZAD INTEGER,
    -- 1 approved, 0 not approved (a number, not a yes/no flag: lists test = 0 and = 1).
    STATUS_ZAD INTEGER DEFAULT 0
);
CREATE INDEX IX_ZADANIA_ID_FK_ZAD ON ZADANIA(ID_FK_ZAD);
CREATE INDEX IX_ZADANIA_ID_TPZ_ZAD ON ZADANIA(ID_TPZ_ZAD);
CREATE INDEX IX_ZADANIA_ID_MAS_ZAD ON ZADANIA(ID_MAS_ZAD);
CREATE INDEX IX_ZADANIA_ID_PRA_ZAD ON ZADANIA(ID_PRA_ZAD);
CREATE INDEX IX_ZADANIA_DATA_OD_ZAD ON ZADANIA(DATA_OD_ZAD);
-- The calendar's list: unapproved events by date.
CREATE INDEX IX_ZADANIA_STATUS_DATA ON ZADANIA(STATUS_ZAD, DATA_OD_ZAD);

-- Notification types. Names made by the program are upper case and looked up by name,
-- so one name may appear once only.
CREATE TABLE TYPPOWIADOMIENIA (
    ID_TPO INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_tpo TEXT(50) COLLATE POLISH_NOCASE
);
CREATE UNIQUE INDEX IX_TYPPOWIADOMIENIA_NAZWA_TPO ON TYPPOWIADOMIENIA(nazwa_tpo);

-- Repetition units of notifications (read only by the program).
CREATE TABLE CZESTOTLIWOSCPOWIADOMIENIA (
    ID_CPO INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_cpo TEXT(50) COLLATE POLISH_NOCASE
);

-- Notification statuses (read only by the program).
CREATE TABLE STATUSPOWIADOMIENIA (
    ID_SPO INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_spo TEXT(50) COLLATE POLISH_NOCASE
);

-- Notifications: dated reminders about machines and employees.
CREATE TABLE POWIADOMIENIA (
    ID_POW INTEGER PRIMARY KEY AUTOINCREMENT,
    -- Memo rather than 255 characters: automatic texts carry a machine's code and name.
    OPIS_POW TEXT COLLATE POLISH_NOCASE,
    DATA_DODANIA_POW DATETIME,
    DATA_ZDARZENIA_POW DATETIME,
    DATA_START_POW DATETIME,
    -- 1 new, 2 done; every notification starts new.
    ID_SPO_POW INTEGER DEFAULT 1,
    ID_TPO_POW INTEGER,
    -- Remind every N units; 0 means no repetition.
    CZESTOTLIWOSC_POW INTEGER DEFAULT 0,
    ID_CPO_POW INTEGER,
    -- 1: the event never ends; 0 otherwise (a number, compared with = 0 and = 1).
    ZAWSZE_POW INTEGER DEFAULT 0,
    -- Day of the last acknowledgement; every writer fills it.
    DATA_ZAZNACZENIA_POW DATETIME,
    -- Source record of an automatic notification; points at different tables by type.
    ID_TYP_POW INTEGER,
    LOGIN_ZM TEXT(50) COLLATE POLISH_NOCASE,
    DATA_ZM DATETIME,
    -- Issued equipment and operating-hours activity the notification belongs to; these rows
    -- outlive their sources, so no foreign keys.
    ID_WPS_POW INTEGER,
    FK_DZI_POW INTEGER
);
CREATE INDEX IX_POWIADOMIENIA_ID_TPO_POW ON POWIADOMIENIA(ID_TPO_POW, ID_TYP_POW);
CREATE INDEX IX_POWIADOMIENIA_ID_CPO_POW ON POWIADOMIENIA(ID_CPO_POW);
CREATE INDEX IX_POWIADOMIENIA_ID_WPS_POW ON POWIADOMIENIA(ID_WPS_POW);
CREATE INDEX IX_POWIADOMIENIA_FK_DZI_POW ON POWIADOMIENIA(FK_DZI_POW);
-- The module's list by its event date, whole or of one status, in pages with no sort of its
-- own (the key follows in either index). The status's own index stays beside them: earlier
-- builds make it at their start.
CREATE INDEX IX_POWIADOMIENIA_ID_SPO_POW ON POWIADOMIENIA(ID_SPO_POW);
CREATE INDEX IX_POWIADOMIENIA_DATA_ZDARZENIA_POW ON POWIADOMIENIA(DATA_ZDARZENIA_POW);
CREATE INDEX IX_POWIADOMIENIA_SPO_DATA_ZDARZENIA ON POWIADOMIENIA(ID_SPO_POW, DATA_ZDARZENIA_POW);

-- Links of notifications to machines. Deleting a machine deletes its links only.
CREATE TABLE MAS2POW (
    ID_M2P INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_M2P INTEGER,
    ID_POW_M2P INTEGER
);
CREATE INDEX IX_MAS2POW_ID_MAS_M2P ON MAS2POW(ID_MAS_M2P);
CREATE INDEX IX_MAS2POW_ID_POW_M2P ON MAS2POW(ID_POW_M2P);

-- Links of notifications to employees. Deleting an employee deletes its links only.
CREATE TABLE PRA2POW (
    ID_P2P INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_PRA_P2P INTEGER,
    ID_POW_P2P INTEGER
);
CREATE INDEX IX_PRA2POW_ID_PRA_P2P ON PRA2POW(ID_PRA_P2P);
CREATE INDEX IX_PRA2POW_ID_POW_P2P ON PRA2POW(ID_POW_P2P);

-- Stored start-up messages; the start-up window deletes a row when the user ticks it.
CREATE TABLE KOMUNIKATY (
    ID_KOM INTEGER PRIMARY KEY AUTOINCREMENT,
    data_kom DATETIME,
    typ_kom TEXT(100) COLLATE POLISH_NOCASE,
    opis_kom TEXT(255) COLLATE POLISH_NOCASE
);

-- E-mails written by the program, with at most one attached file in the row.
CREATE TABLE EMAILE (
    ID_EML INTEGER PRIMARY KEY AUTOINCREMENT,
    -- The program never writes the date: the database stamps a new row.
    DATA_EML DATETIME DEFAULT (datetime('now','localtime')),
    -- The editor takes 255 characters.
    ADRES_EML TEXT(255) COLLATE POLISH_NOCASE,
    TEMAT_EML TEXT COLLATE POLISH_NOCASE,
    TRESC_EML TEXT COLLATE POLISH_NOCASE,
    NAZWA_NADAWCY_EML TEXT(100) COLLATE POLISH_NOCASE,
    ADRES_NADAWCY_EML TEXT(100) COLLATE POLISH_NOCASE,
    -- 0 not sent, 1 sent.
    STATUS_EML INTEGER DEFAULT 0,
    ID_UZT_EML INTEGER,
    -- Contractor the message is for; NULL for none. A contractor with e-mails cannot be deleted.
    ID_KNT_EML INTEGER REFERENCES KONTRAHENCI(ID_KNT),
    ZALACZNIK_EML BLOB,
    ZALACZNIK_NAZWA_EML TEXT(255) COLLATE POLISH_NOCASE,
    zalacznik_rozmiar_eml INTEGER DEFAULT 0
);
CREATE INDEX IX_EMAILE_ID_UZT_EML ON EMAILE(ID_UZT_EML);
CREATE INDEX IX_EMAILE_ID_KNT_EML ON EMAILE(ID_KNT_EML);
-- The e-mail list, newest first, in pages with no sort of its own.
CREATE INDEX IX_EMAILE_DATA_EML ON EMAILE(DATA_EML);

-- Internal messages between users.
CREATE TABLE WIADOMOSCI (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TYTUL TEXT COLLATE POLISH_NOCASE,
    TRESC TEXT COLLATE POLISH_NOCASE,
    -- The program never writes the date: the database stamps a new row.
    DATA DATETIME DEFAULT (datetime('now','localtime')),
    PRZECZYTANO BOOLEAN NOT NULL DEFAULT 0,
    -- Sender and recipient users; NULL when not given.
    FK_UZT_NAD INTEGER,
    FK_UZT_ODB INTEGER
);
CREATE INDEX IX_WIADOMOSCI_FK_UZT_NAD ON WIADOMOSCI(FK_UZT_NAD);
CREATE INDEX IX_WIADOMOSCI_FK_UZT_ODB ON WIADOMOSCI(FK_UZT_ODB);

-- Saved queries.

-- Notifications list: every notification with its status, unit and type names, and the
-- days left until its event (negative once the event date has passed).
CREATE VIEW qPowPowiadomienia AS
SELECT
    pow.*,
    spo.nazwa_spo AS nazwa_spo,
    cpo.nazwa_cpo AS nazwa_cpo,
    tpo.nazwa_tpo AS nazwa_tpo,
    julianday(date(pow.DATA_ZDARZENIA_POW)) - julianday(date('now','localtime')) AS POZOSTALO,
    'dni' AS JEDNOSTKA
FROM POWIADOMIENIA pow
LEFT JOIN STATUSPOWIADOMIENIA spo ON spo.ID_SPO = pow.ID_SPO_POW
LEFT JOIN CZESTOTLIWOSCPOWIADOMIENIA cpo ON cpo.ID_CPO = pow.ID_CPO_POW
LEFT JOIN TYPPOWIADOMIENIA tpo ON tpo.ID_TPO = pow.ID_TPO_POW;

-- Notifications of a machine: one row per machine link, with status and type names.
CREATE VIEW qMasPowiadomienia AS
SELECT
    m2p.ID_M2P AS id_m2p,
    m2p.ID_MAS_M2P AS id_mas_m2p,
    m2p.ID_POW_M2P AS id_pow_m2p,
    pow.*,
    spo.nazwa_spo AS nazwa_spo,
    cpo.nazwa_cpo AS nazwa_cpo,
    tpo.nazwa_tpo AS nazwa_tpo
FROM MAS2POW m2p
INNER JOIN POWIADOMIENIA pow ON pow.ID_POW = m2p.ID_POW_M2P
LEFT JOIN STATUSPOWIADOMIENIA spo ON spo.ID_SPO = pow.ID_SPO_POW
LEFT JOIN CZESTOTLIWOSCPOWIADOMIENIA cpo ON cpo.ID_CPO = pow.ID_CPO_POW
LEFT JOIN TYPPOWIADOMIENIA tpo ON tpo.ID_TPO = pow.ID_TPO_POW;

-- Calendar events with their type, machine and employees. Machine and employees hold 0 or
-- NULL for none, hence the outer joins; names read "surname first name".
CREATE VIEW qZadania AS
SELECT
    zad.ID_ZAD AS id_zad,
    zad.ID_FK_ZAD AS id_fk_zad,
    zad.ID_TPZ_ZAD AS ID_TPZ_ZAD,
    zad.DATA_OD_ZAD AS data_od_zad,
    zad.DATA_DO_ZAD AS data_do_zad,
    zad.OPIS_ZAD AS opis_zad,
    zad.ID_MAS_ZAD AS ID_MAS_ZAD,
    zad.ID_PRA_ZAD AS ID_PRA_ZAD,
    zad.ID_PRA_ZGL_ZAD AS ID_PRA_ZGL_ZAD,
    zad.ID_PRA_WYK_ZAD AS ID_PRA_WYK_ZAD,
    zad.STATUS_ZAD AS status_zad,
    tpz.NAZWA_TPZ AS nazwa_tpz,
    tpz.KOLOR_TPZ AS kolor_tpz,
    mas.KOD_MAS AS kod_mas,
    mas.NAZWA_MAS AS nazwa_mas,
    CASE WHEN coalesce(zad.STATUS_ZAD, 0) <> 0 THEN 'TAK' ELSE 'NIE' END AS status_text,
    CASE WHEN mas.ID_MAS IS NULL THEN ''
         ELSE '(' || coalesce(mas.KOD_MAS,'') || ') ' || coalesce(mas.NAZWA_MAS,'') END AS maszyna_text,
    CASE WHEN pra.ID_PRA IS NULL THEN ''
         ELSE coalesce(pra.NAZWISKO_PRA,'') || ' ' || coalesce(pra.IMIE_PRA,'') END AS pracownik_tekst,
    CASE WHEN zgl.ID_PRA IS NULL THEN ''
         ELSE coalesce(zgl.NAZWISKO_PRA,'') || ' ' || coalesce(zgl.IMIE_PRA,'') END AS pracownik_zgl,
    CASE WHEN zat.ID_PRA IS NULL THEN ''
         ELSE coalesce(zat.NAZWISKO_PRA,'') || ' ' || coalesce(zat.IMIE_PRA,'') END AS pracownik_zat,
    -- 1 for a not approved event whose day has passed.
    CASE WHEN coalesce(zad.STATUS_ZAD,0) = 0
              AND date(zad.DATA_OD_ZAD) < date('now','localtime') THEN 1 ELSE 0 END AS zalegle
FROM ZADANIA zad
LEFT JOIN TYPY_ZADAN tpz ON tpz.ID_TPZ = zad.ID_TPZ_ZAD
LEFT JOIN MASZYNY mas ON mas.ID_MAS = zad.ID_MAS_ZAD
LEFT JOIN PRACOWNICY pra ON pra.ID_PRA = zad.ID_PRA_ZAD
LEFT JOIN PRACOWNICY zgl ON zgl.ID_PRA = zad.ID_PRA_ZGL_ZAD
LEFT JOIN PRACOWNICY zat ON zat.ID_PRA = zad.ID_PRA_WYK_ZAD;

-- E-mails with the contractor's name, the writer's login and the status as text. The
-- attachment itself is left out of the list.
CREATE VIEW qEmaile AS
SELECT
    eml.ID_EML AS ID_EML,
    eml.DATA_EML AS DATA_EML,
    eml.ADRES_EML AS ADRES_EML,
    eml.TEMAT_EML AS TEMAT_EML,
    eml.TRESC_EML AS TRESC_EML,
    eml.NAZWA_NADAWCY_EML AS NAZWA_NADAWCY_EML,
    eml.ADRES_NADAWCY_EML AS ADRES_NADAWCY_EML,
    eml.STATUS_EML AS STATUS_EML,
    eml.ID_UZT_EML AS ID_UZT_EML,
    eml.ID_KNT_EML AS ID_KNT_EML,
    eml.ZALACZNIK_NAZWA_EML AS ZALACZNIK_NAZWA_EML,
    eml.zalacznik_rozmiar_eml AS zalacznik_rozmiar_eml,
    knt.NAZWA_KNT AS nazwa_knt,
    uzy.LOGIN_UZY AS login_uzy,
    CASE WHEN coalesce(eml.STATUS_EML, 0) <> 0 THEN 'Wysłany' ELSE 'Niewysłany' END AS STATUS_TXT
FROM EMAILE eml
LEFT JOIN KONTRAHENCI knt ON knt.ID_KNT = eml.ID_KNT_EML
LEFT JOIN UZYTKOWNICY uzy ON uzy.ID_UZY = eml.ID_UZT_EML;

-- Internal messages with the sender's and recipient's logins and the read state as text.
CREATE VIEW qWiadomosci AS
SELECT
    wdm.ID AS ID,
    wdm.TYTUL AS TYTUL,
    wdm.TRESC AS TRESC,
    wdm.DATA AS DATA,
    wdm.PRZECZYTANO AS PRZECZYTANO,
    wdm.FK_UZT_NAD AS FK_UZT_NAD,
    wdm.FK_UZT_ODB AS FK_UZT_ODB,
    nad.LOGIN_UZY AS UZY_NAD,
    odb.LOGIN_UZY AS UZY_ODB,
    CASE WHEN wdm.PRZECZYTANO <> 0 THEN 'Przeczytana' ELSE 'Nieprzeczytana' END AS STATUS
FROM WIADOMOSCI wdm
LEFT JOIN UZYTKOWNICY nad ON nad.ID_UZY = wdm.FK_UZT_NAD
LEFT JOIN UZYTKOWNICY odb ON odb.ID_UZY = wdm.FK_UZT_ODB;

-- Rows of a new database.

-- Event types written by the program: 1 the free event, 2..12 the events of other modules.
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (1, 'Zdarzenie', 12632256, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (2, 'Uszkodzenie', 255, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (3, 'Naprawa', 33023, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (4, 'Przegląd planowany', 65535, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (5, 'Przegląd wykonany', 49152, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (6, 'Szkolenie', 16744448, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (7, 'Zgłoszenie', 16711935, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (8, 'Wypożyczenie', 8421376, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (9, 'Zwrot', 32896, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (10, 'Rezerwacja', 8388736, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (11, 'Powiadomienie', 8454143, -1);
INSERT INTO TYPY_ZADAN (ID_TPZ, NAZWA_TPZ, KOLOR_TPZ, SYS_TPZ) VALUES (12, 'Planowany zwrot', 16776960, -1);

-- Statuses: the due rule tests the name 'NOWE'; the editor maps its choice to 1 and 2.
INSERT INTO STATUSPOWIADOMIENIA (ID_SPO, nazwa_spo) VALUES (1, 'NOWE');
INSERT INTO STATUSPOWIADOMIENIA (ID_SPO, nazwa_spo) VALUES (2, 'WYKONANE');

-- Repetition units, listed by id: automatic notifications store unit 1 meaning days, and the
-- quick dialog preselects the last entry.
INSERT INTO CZESTOTLIWOSCPOWIADOMIENIA (ID_CPO, nazwa_cpo) VALUES (1, 'DNI');
INSERT INTO CZESTOTLIWOSCPOWIADOMIENIA (ID_CPO, nazwa_cpo) VALUES (2, 'TYGODNIE');
INSERT INTO CZESTOTLIWOSCPOWIADOMIENIA (ID_CPO, nazwa_cpo) VALUES (3, 'MIESIĄCE');
INSERT INTO CZESTOTLIWOSCPOWIADOMIENIA (ID_CPO, nazwa_cpo) VALUES (4, 'NIGDY');

-- Notification types. Fixed keys used by the program: 9 inspections (found by name, closed
-- by key), 13 operating-hours activities, 22 production-line inspections; 10 and 23 are
-- reserved keys of the program's constants. 'MAGAZYN' is never created by the program and
-- must exist for the warehouse notices. The other names are the record kinds that the
-- program would otherwise create on first use.
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (1, 'MASZYNY');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (2, 'PRACOWNICY');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (3, 'NAPRAWY');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (4, 'WYPADKI');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (5, 'SZKOLENIA');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (6, 'UPRAWNIENIA');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (7, 'LOKALIZACJA');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (8, 'DOKUMENTY');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (9, 'PRZEGLĄDY');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (10, 'ZGLOSZENIA');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (11, 'POMIARY');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (12, 'LEASINGI');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (13, 'EKSPLOATACJA');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (14, 'WYPOSAZENIE');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (15, 'MAGAZYN');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (22, 'LINIE PRODUKCYJNE');
INSERT INTO TYPPOWIADOMIENIA (ID_TPO, nazwa_tpo) VALUES (23, 'INNE');
