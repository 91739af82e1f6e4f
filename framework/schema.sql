-- Small dictionaries of the list and editor framework.
-- A dictionary row that other tables refer to is refused on delete by those tables'
-- links; the rows with the lowest keys below are the defaults the program relies on.

-- Places where machines stand; row 1 stands for "no location" and is never deleted.
CREATE TABLE MIEJSCA (
    ID_MIE INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_MIE TEXT(255) COLLATE POLISH_NOCASE,
    OPIS_MIE TEXT(255) COLLATE POLISH_NOCASE,
    -- only a sort field of the list
    SYSTEMOWY BOOLEAN NOT NULL DEFAULT 0
);

-- Machine states (rentals record the state at issue and return); row 1 is the default.
CREATE TABLE STANY_MASZYN (
    ID_SMS INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_SMS TEXT(50) COLLATE POLISH_NOCASE,
    OPIS_SMS TEXT(255) COLLATE POLISH_NOCASE,
    SYSTEMOWY BOOLEAN NOT NULL DEFAULT 0
);

-- Units of measure. The code is as wide as its edit box accepts.
CREATE TABLE JEDNOSTKI_MIARY (
    ID_JM INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD_JM TEXT(30) COLLATE POLISH_NOCASE,
    NAZWA_JM TEXT(255) COLLATE POLISH_NOCASE
);

-- Media kinds with their default unit (always chosen by the editor, so the unit can
-- be a real link: a unit still used by a media kind is not deleted).
CREATE TABLE MEDIA_RODZAJE (
    ID_MR INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_MR TEXT(50) COLLATE POLISH_NOCASE,
    ID_JM_MR INTEGER REFERENCES JEDNOSTKI_MIARY(ID_JM),
    OPIS_MR TEXT(255) COLLATE POLISH_NOCASE
);

-- Part types; type 1 is the default type of a new part and is never deleted.
CREATE TABLE CZESCI_TYPY (
    ID_CZT INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_CZT TEXT(50) COLLATE POLISH_NOCASE,
    OPIS_CZT TEXT(255) COLLATE POLISH_NOCASE,
    SYSTEMOWY BOOLEAN NOT NULL DEFAULT 0
);

-- Defect types of repairs.
CREATE TABLE USTERKI_RODZAJE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD_URD TEXT(255) COLLATE POLISH_NOCASE,
    NAZWA_URD TEXT(255) COLLATE POLISH_NOCASE,
    OPIS_URD TEXT COLLATE POLISH_NOCASE
);

-- Employment types; type 1 is the default of a new employee, neither edited nor deleted.
CREATE TABLE RODZAJE_ZATRUDNIENIA (
    ID_RZT INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_RZT TEXT(255) COLLATE POLISH_NOCASE,
    OPIS_RZT TEXT COLLATE POLISH_NOCASE
);

-- Name-and-description dictionaries kept by the generic element list. Names are stored
-- in upper case and kept unique by the program; each holds a "(brak)" row (key 1, the
-- lowest) that stands for an empty choice and cannot be edited or deleted.

-- Machine types.
CREATE TABLE TYPMASZYNY (
    ID_TMA INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_tma TEXT(30) COLLATE POLISH_NOCASE,
    opis_tma TEXT(255) COLLATE POLISH_NOCASE
);

-- Machine tasks.
CREATE TABLE CZYNNOSCIMASZYNY (
    ID_CMA INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_cma TEXT(50) COLLATE POLISH_NOCASE,
    opis_cma TEXT(255) COLLATE POLISH_NOCASE
);

-- Employee types.
CREATE TABLE TYPPRACOWNIKA (
    ID_TPR INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_tpr TEXT(255) COLLATE POLISH_NOCASE,
    opis_tpr TEXT(255) COLLATE POLISH_NOCASE
);

-- Employee positions.
CREATE TABLE STANOWISKA (
    ID_STA INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_sta TEXT(255) COLLATE POLISH_NOCASE,
    opis_sta TEXT(255) COLLATE POLISH_NOCASE
);

-- Organisational units.
CREATE TABLE KOMORKIORGANIZACYJNE (
    ID_KOR INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_kor TEXT(255) COLLATE POLISH_NOCASE,
    opis_kor TEXT(255) COLLATE POLISH_NOCASE
);

-- Media kinds list: every column of the kind and its default unit (LEFT JOIN: a kind
-- whose unit is missing is still listed).
CREATE VIEW qMediaRodzaje AS
SELECT
    mr.ID_MR AS ID_MR,
    mr.NAZWA_MR AS NAZWA_MR,
    mr.ID_JM_MR AS ID_JM_MR,
    mr.OPIS_MR AS OPIS_MR,
    jm.ID_JM AS ID_JM,
    jm.KOD_JM AS KOD_JM,
    jm.NAZWA_JM AS NAZWA_JM
FROM MEDIA_RODZAJE mr
LEFT JOIN JEDNOSTKI_MIARY jm ON jm.ID_JM = mr.ID_JM_MR;

-- Rows of a new database.

INSERT INTO MIEJSCA (ID_MIE, NAZWA_MIE, OPIS_MIE, SYSTEMOWY)
VALUES (1, '(brak)', 'Brak lokalizacji', -1);

INSERT INTO STANY_MASZYN (ID_SMS, NAZWA_SMS, OPIS_SMS, SYSTEMOWY)
VALUES (1, '(brak)', 'Stan nieokreślony', -1);

INSERT INTO CZESCI_TYPY (ID_CZT, NAZWA_CZT, OPIS_CZT, SYSTEMOWY)
VALUES (1, '(brak)', 'Typ nieokreślony', -1);

INSERT INTO RODZAJE_ZATRUDNIENIA (ID_RZT, NAZWA_RZT, OPIS_RZT)
VALUES (1, '(brak)', 'Rodzaj zatrudnienia nieokreślony');

-- Units of measure; unit 15 (piece) is the default unit of a new product.
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (1, 'kg', 'kilogram');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (2, 'g', 'gram');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (3, 't', 'tona');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (4, 'l', 'litr');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (5, 'm3', 'metr sześcienny');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (6, 'm', 'metr');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (7, 'm2', 'metr kwadratowy');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (8, 'km', 'kilometr');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (9, 'kWh', 'kilowatogodzina');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (10, 'MWh', 'megawatogodzina');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (11, 'GJ', 'gigadżul');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (12, 'h', 'godzina');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (13, 'kpl', 'komplet');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (14, 'opak', 'opakowanie');
INSERT INTO JEDNOSTKI_MIARY (ID_JM, KOD_JM, NAZWA_JM) VALUES (15, 'szt', 'sztuka');

INSERT INTO TYPMASZYNY (ID_TMA, nazwa_tma, opis_tma) VALUES (1, '(brak)', '');
INSERT INTO CZYNNOSCIMASZYNY (ID_CMA, nazwa_cma, opis_cma) VALUES (1, '(brak)', '');
INSERT INTO TYPPRACOWNIKA (ID_TPR, nazwa_tpr, opis_tpr) VALUES (1, '(brak)', '');
INSERT INTO STANOWISKA (ID_STA, nazwa_sta, opis_sta) VALUES (1, '(brak)', '');
INSERT INTO KOMORKIORGANIZACYJNE (ID_KOR, nazwa_kor, opis_kor) VALUES (1, '(brak)', '');
