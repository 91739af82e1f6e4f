-- Settings and data maintenance: program configuration, days off, extra-field names.

-- The program's settings: exactly one row, id 1, which the program only updates.
CREATE TABLE KONFIGURACJA (
    ID_KNF INTEGER PRIMARY KEY AUTOINCREMENT,
    -- captions of the three approval fields of purchase orders
    ZAM1_KNF TEXT(50) COLLATE POLISH_NOCASE,
    ZAM2_KNF TEXT(50) COLLATE POLISH_NOCASE,
    ZAM3_KNF TEXT(50) COLLATE POLISH_NOCASE,
    SMTP_SERVER TEXT(50) COLLATE POLISH_NOCASE,
    SMTP_LOGIN TEXT(50) COLLATE POLISH_NOCASE,
    -- the mail server's password in the form the program writes it (it must be able
    -- to read it back to log in, so it is not a hash)
    SMTP_PASSWORD TEXT(255) COLLATE POLISH_NOCASE,
    SMTP_PORT_NUMBER INTEGER,
    -- 0 none, 1 SSLv3, 2 TLSv1; never empty
    SMTP_SECURE_CONNECTION INTEGER NOT NULL DEFAULT 0,
    SMTP_NADAWCA_NAZWA TEXT(50) COLLATE POLISH_NOCASE,
    SMTP_NADAWCA_MAIL TEXT(50) COLLATE POLISH_NOCASE,
    -- footer appended to every e-mail, up to 1000 characters
    SMTP_STOPKA TEXT COLLATE POLISH_NOCASE,
    -- read as booleans by the working-day calculation, so they always hold a value
    WOLNA_SOBOTA BOOLEAN NOT NULL DEFAULT 0,
    WOLNA_NIEDZIELA BOOLEAN NOT NULL DEFAULT 0
);

-- Days off (holidays). A day off matches a date only when both carry the same time
-- part, so days are stored without one.
CREATE TABLE DNI_WOLNE (
    ID_DWL INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA TEXT(255) COLLATE POLISH_NOCASE,
    DATA DATETIME
);
CREATE INDEX IX_DNI_WOLNE_DATA ON DNI_WOLNE(DATA);

-- Display names of the extra fields, one row per field code (the column name, in any
-- letter case); a code held twice would leave the field without a name.
CREATE TABLE SLOWNIK_POL (
    ID_SPL INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD_SPL TEXT(50) COLLATE POLISH_NOCASE UNIQUE,
    NAZWA_SPL TEXT(50) COLLATE POLISH_NOCASE
);

-- Days-off list.
CREATE VIEW qDni_Wolne AS
SELECT ID_DWL, NAZWA, DATA
FROM DNI_WOLNE;

-- Rows of a new database.

INSERT INTO KONFIGURACJA (
    ID_KNF, ZAM1_KNF, ZAM2_KNF, ZAM3_KNF, SMTP_SERVER, SMTP_LOGIN, SMTP_PASSWORD,
    SMTP_PORT_NUMBER, SMTP_SECURE_CONNECTION, SMTP_NADAWCA_NAZWA, SMTP_NADAWCA_MAIL,
    SMTP_STOPKA, WOLNA_SOBOTA, WOLNA_NIEDZIELA)
VALUES (
    1, 'Akceptacja 1', 'Akceptacja 2', 'Akceptacja 3', '', '', '',
    25, 0, '', '',
    '', 0, 0);

-- The extra fields of parts and machines: the names dialog only updates these rows,
-- and the two names of one kind must differ.
INSERT INTO SLOWNIK_POL (KOD_SPL, NAZWA_SPL) VALUES ('dod_cze1', 'Pole dodatkowe 1');
INSERT INTO SLOWNIK_POL (KOD_SPL, NAZWA_SPL) VALUES ('dod_cze2', 'Pole dodatkowe 2');
INSERT INTO SLOWNIK_POL (KOD_SPL, NAZWA_SPL) VALUES ('dod_mas1', 'Pole dodatkowe 1');
INSERT INTO SLOWNIK_POL (KOD_SPL, NAZWA_SPL) VALUES ('dod_mas2', 'Pole dodatkowe 2');
