-- Application core: options, users, change history.

-- Named options of the program, one row per name; values are always text.
-- The version check needs exactly one row per name, hence the unique name.
CREATE TABLE OPCJE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_opcji TEXT(50) COLLATE POLISH_NOCASE UNIQUE,
    wartosc_opcji TEXT(255) COLLATE POLISH_NOCASE
);

-- Users of the program with their rights texts.
-- HASLO_UZY holds the hash that the program writes, never the typed password; it is
-- wider than a plain password column so that the hash fits.
-- ID_PRC_UZT may be NULL (no employee) and has no enforced link: deleting an employee
-- does not touch the users.
CREATE TABLE UZYTKOWNICY (
    ID_UZY INTEGER PRIMARY KEY AUTOINCREMENT,
    LOGIN_UZY TEXT(50) COLLATE POLISH_NOCASE,
    HASLO_UZY TEXT(255) COLLATE POLISH_NOCASE,
    ostatnie_logowanie_uzy DATETIME,
    -- 3 administrator, 1 any other user
    ID_PRZ_UZY INTEGER DEFAULT 1,
    MODULY_UZY TEXT(255) COLLATE POLISH_NOCASE,
    MODULY_UZY2 TEXT(255) COLLATE POLISH_NOCASE,
    ADMIN BOOLEAN NOT NULL DEFAULT 0,
    -- never NULL: the lists filter with systemowy = false
    SYSTEMOWY BOOLEAN NOT NULL DEFAULT 0,
    ZALOGOWANY BOOLEAN NOT NULL DEFAULT 0,
    ID_PRC_UZT INTEGER,
    TYLKO_MASZYNY_PRA_UZT BOOLEAN NOT NULL DEFAULT 0
);

-- Change history of machines, repairs, inspections, notifications and production lines.
-- DATA is filled by the database: the program never writes it.
-- FK_UZT has no enforced link: users with history rows can still be deleted.
CREATE TABLE HISTORIA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DATA DATETIME DEFAULT (datetime('now','localtime')),
    -- 1 machine, 2 repair, 3 inspection, 4 notification, 5 production line
    MODUL INTEGER,
    -- 0 added, 1 changed, 2 deleted
    AKCJA INTEGER,
    KOD TEXT(255) COLLATE POLISH_NOCASE,
    FK_UZT INTEGER,
    REC_ID INTEGER
);

-- History list: every column under lower-case names, the user's login and the
-- action and module numbers in words.
CREATE VIEW qHistoria AS
SELECT
    h.ID AS id,
    h.DATA AS data,
    h.MODUL AS modul,
    h.KOD AS kod,
    h.FK_UZT AS fk_uzt,
    h.AKCJA AS akcja,
    h.REC_ID AS rec_id,
    u.LOGIN_UZY AS login_uzy,
    CASE h.AKCJA
        WHEN 0 THEN 'Dodanie'
        WHEN 1 THEN 'Zmiana'
        WHEN 2 THEN 'Usunięcie'
        ELSE ''
    END AS akcja_txt,
    CASE h.MODUL
        WHEN 1 THEN 'Maszyny'
        WHEN 2 THEN 'Naprawy'
        WHEN 3 THEN 'Przeglądy'
        WHEN 4 THEN 'Powiadomienia'
        WHEN 5 THEN 'Linie produkcyjne'
        ELSE ''
    END AS modul_txt,
    -- the moment of the change, date and time
    h.DATA AS data_godzina
FROM HISTORIA h
LEFT JOIN UZYTKOWNICY u ON u.ID_UZY = h.FK_UZT;

-- Users lists: the users' columns, the linked employee (the link may be NULL) and the
-- flags in words. The password column shows only whether a password is set: the
-- stored hash is not for display.
CREATE VIEW quzytkownicy AS
SELECT
    u.ID_UZY AS id_uzy,
    u.LOGIN_UZY AS login_uzy,
    CASE WHEN coalesce(u.HASLO_UZY, '') = '' THEN '' ELSE '********' END AS haslo_uzy,
    u.ostatnie_logowanie_uzy AS ostatnie_logowanie_uzy,
    u.ID_PRZ_UZY AS id_prz_uzy,
    u.MODULY_UZY AS moduly_uzy,
    u.MODULY_UZY2 AS moduly_uzy2,
    u.ADMIN AS admin,
    u.SYSTEMOWY AS systemowy,
    u.ZALOGOWANY AS zalogowany,
    u.ID_PRC_UZT AS ID_PRC_UZT,
    u.TYLKO_MASZYNY_PRA_UZT AS TYLKO_MASZYNY_PRA_UZT,
    CASE WHEN u.ADMIN <> 0 THEN 'Tak' ELSE 'Nie' END AS ADMIN_TXT,
    CASE
        WHEN p.ID_PRA IS NULL THEN ''
        ELSE coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
    END AS pracownik,
    p.KOD_PRA AS kod_pra,
    CASE WHEN u.TYLKO_MASZYNY_PRA_UZT <> 0 THEN 'Tak' ELSE 'Nie' END AS TYLKO_MASZYNY_TXT
FROM UZYTKOWNICY u
LEFT JOIN PRACOWNICY p ON p.ID_PRA = u.ID_PRC_UZT;

-- Rows of a new database.

INSERT INTO OPCJE (nazwa_opcji, wartosc_opcji) VALUES ('db_wersja', '28');
INSERT INTO OPCJE (nazwa_opcji, wartosc_opcji) VALUES ('ilosc_uruchomien', '0');
-- "TAK" shows the what's-new window at the next start; the window switches it off.
INSERT INTO OPCJE (nazwa_opcji, wartosc_opcji) VALUES ('popup_co_nowego', 'TAK');
-- Next number of the technical acceptance protocol; only ever updated by the program.
INSERT INTO OPCJE (nazwa_opcji, wartosc_opcji) VALUES ('nr_pot', '1');

-- The administrator: every right of the rights alphabet except "8", which is not a
-- right but a restriction (the request form limited to the reporter's tab), and the
-- second-text right "A". The password column stays empty until the program sets it.
INSERT INTO UZYTKOWNICY (
    ID_UZY, LOGIN_UZY, HASLO_UZY, ostatnie_logowanie_uzy, ID_PRZ_UZY, MODULY_UZY,
    MODULY_UZY2, ADMIN, SYSTEMOWY, ZALOGOWANY, ID_PRC_UZT, TYLKO_MASZYNY_PRA_UZT)
VALUES (
    1, 'ADMINISTRATOR', '', NULL, 3, 'MPNWRKOZDSJBGATLXCEFHIUVYQ12345679',
    'A', -1, 0, 0, NULL, 0);

-- The documents open for editing on a workstation, one row per document: the table and
-- key of its header, the workstation (computer and program copy), the user, the time it
-- was last touched and whether the document holds writes not yet confirmed (made while it
-- was marked, here or on a workstation it was taken over from). No primary key on purpose:
-- the rows stay out of the change journal, so that undoing a document never brings back or
-- removes a mark.
CREATE TABLE DOKUMENTY_OTWARTE (
    TABELA_DOT TEXT(50) COLLATE POLISH_NOCASE NOT NULL,
    ID_DOT INTEGER NOT NULL,
    STANOWISKO_DOT TEXT(255) COLLATE POLISH_NOCASE,
    LOGIN_DOT TEXT(50) COLLATE POLISH_NOCASE,
    DATA_DOT DATETIME,
    ZAPISANO_DOT INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_DOKUMENTY_OTWARTE ON DOKUMENTY_OTWARTE(TABELA_DOT, ID_DOT);
