-- Contractors, rentals, leasing and media: the contractor register with the machines
-- linked to a contractor, the issues, returns and reservations of machines with the
-- rental documents, leasing contracts with their payment periods, and media entries.

-- Contractors. The row with the lowest id (1, "(brak)") stands for no contractor: the
-- other tables store 1 where no contractor is chosen, so it is never deleted. Codes
-- are kept unique by the program. Tables that hold a contractor id refer to this
-- table, so a contractor still in use cannot be deleted. Rows written without type
-- flags (the Excel import) get none of the types.
CREATE TABLE KONTRAHENCI (
    ID_KNT INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD_KNT TEXT(50) COLLATE POLISH_NOCASE,
    NAZWA_KNT TEXT(255) COLLATE POLISH_NOCASE,
    ADRES_KNT TEXT(255) COLLATE POLISH_NOCASE,
    TELEFON_KNT TEXT(50) COLLATE POLISH_NOCASE,
    FAX_KNT TEXT(50) COLLATE POLISH_NOCASE,
    NIP_KNT TEXT(50) COLLATE POLISH_NOCASE,
    REGON_KNT TEXT(20) COLLATE POLISH_NOCASE,
    KRS_KNT TEXT(50) COLLATE POLISH_NOCASE,
    SAD_REJ_KNT TEXT(255) COLLATE POLISH_NOCASE,
    -- share capital, as typed
    KAPITAL_ZAK_KNT TEXT(50) COLLATE POLISH_NOCASE,
    EMAIL_KNT TEXT(50) COLLATE POLISH_NOCASE,
    OSOBA_KNT TEXT(100) COLLATE POLISH_NOCASE,
    OPIS_KNT TEXT(255) COLLATE POLISH_NOCASE,
    -- producer, service firm, seller, inspection body, distributor, insurer, leasing firm
    TYP_PRO_KNT BOOLEAN NOT NULL DEFAULT 0,
    TYP_SER_KNT BOOLEAN NOT NULL DEFAULT 0,
    TYP_DOS_KNT BOOLEAN NOT NULL DEFAULT 0,
    TYP_UDT_KNT BOOLEAN NOT NULL DEFAULT 0,
    TYP_DYS_KNT BOOLEAN NOT NULL DEFAULT 0,
    TYP_UB_KNT BOOLEAN NOT NULL DEFAULT 0,
    TYP_FRL_KNT BOOLEAN NOT NULL DEFAULT 0
);
-- The contractors list's order.
CREATE INDEX IX_KONTRAHENCI_KOD_KNT ON KONTRAHENCI(KOD_KNT);
-- The contractors' list by name, in pages with no sort of its own.
CREATE INDEX IX_KONTRAHENCI_NAZWA_KNT ON KONTRAHENCI(NAZWA_KNT);

-- Machines linked to a contractor; one row per pair (checked by the program). The
-- machine delete leaves these rows, so the machine id is a plain number.
CREATE TABLE KNT2MAS (
    ID_K2M INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_KNT_K2M INTEGER REFERENCES KONTRAHENCI(ID_KNT),
    ID_MAS_K2M INTEGER
);
CREATE INDEX IX_KNT2MAS_ID_KNT_K2M ON KNT2MAS(ID_KNT_K2M);
CREATE INDEX IX_KNT2MAS_ID_MAS_K2M ON KNT2MAS(ID_MAS_K2M);

-- Issues ('W'), returns ('Z') and reservations ('R') of machines, equipment and tools.
-- A return names the issue it closes in ID_WYP_WYP; an issue names the reservation it
-- was made from there, or 1 (none). An issue that no return names is an open rental.
-- The row with the lowest id (1) is a placeholder standing for no row; it has no kind,
-- so it is neither an issue, a return nor a reservation.
-- 0 in ID_MASDOT_WYP, ID_PRA_WYP and ID_PRAWYD_WYP means none, so those are plain
-- numbers; ID_WYP_WYP may name a deleted reservation. The machine delete removes a
-- machine's rows itself. The columns a kind of row does not write keep the defaults:
-- state 1 and place 1 (the reserved first rows), and no value until the return.
CREATE TABLE WYPOZYCZENIA (
    ID_WYP INTEGER PRIMARY KEY AUTOINCREMENT,
    TYP_WYP TEXT(1) COLLATE POLISH_NOCASE,
    ID_MAS_WYP INTEGER,
    ID_MASDOT_WYP INTEGER DEFAULT 0,
    ID_PRA_WYP INTEGER DEFAULT 0,
    ID_KNT_WYP INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    ID_PRAWYD_WYP INTEGER DEFAULT 0,
    ID_SMS_WYP INTEGER DEFAULT 1 REFERENCES STANY_MASZYN(ID_SMS),
    ID_MIE_WYP INTEGER DEFAULT 1 REFERENCES MIEJSCA(ID_MIE),
    DATA_WYD_WYP DATETIME,
    DATA_ZWR_WYP DATETIME,
    ID_WYP_WYP INTEGER,
    OPIS_WYP TEXT COLLATE POLISH_NOCASE,
    -- the rental's value, written into the issue row when its return is saved
    WARTOSC_WYP REAL
);
CREATE INDEX IX_WYPOZYCZENIA_ID_MAS_WYP ON WYPOZYCZENIA(ID_MAS_WYP);
CREATE INDEX IX_WYPOZYCZENIA_ID_MASDOT_WYP ON WYPOZYCZENIA(ID_MASDOT_WYP);
CREATE INDEX IX_WYPOZYCZENIA_ID_PRA_WYP ON WYPOZYCZENIA(ID_PRA_WYP);
CREATE INDEX IX_WYPOZYCZENIA_ID_KNT_WYP ON WYPOZYCZENIA(ID_KNT_WYP);
CREATE INDEX IX_WYPOZYCZENIA_ID_PRAWYD_WYP ON WYPOZYCZENIA(ID_PRAWYD_WYP);
CREATE INDEX IX_WYPOZYCZENIA_ID_SMS_WYP ON WYPOZYCZENIA(ID_SMS_WYP);
CREATE INDEX IX_WYPOZYCZENIA_ID_MIE_WYP ON WYPOZYCZENIA(ID_MIE_WYP);
CREATE INDEX IX_WYPOZYCZENIA_ID_WYP_WYP ON WYPOZYCZENIA(ID_WYP_WYP);
-- The status of every item in the rentals module: its open issues and the returns that
-- close them are read from the indexes alone.
CREATE INDEX IX_WYPOZYCZENIA_MAS_TYP ON WYPOZYCZENIA(ID_MAS_WYP, TYP_WYP, ID_WYP);
CREATE INDEX IX_WYPOZYCZENIA_WYP_TYP ON WYPOZYCZENIA(ID_WYP_WYP, TYP_WYP);

-- The open issues (an issue "W" that no return "Z" closes) with their item, so that the
-- rentals module tells a rented item from an available one by one look-up: kept by the
-- triggers below (a row inserted with its issue id alone gets its item, or goes when the issue
-- is not open), no primary key so that the change journal leaves it out, and a database that
-- gains the table, or whose triggers for it had to be made again, is filled from the rentals.
CREATE TABLE WYP_NIEZWROCONE (
    ID_WYP INTEGER NOT NULL,
    ID_MAS INTEGER
);
INSERT INTO WYP_NIEZWROCONE (ID_WYP, ID_MAS)
SELECT w.ID_WYP, w.ID_MAS_WYP FROM WYPOZYCZENIA w
WHERE w.TYP_WYP = 'W'
  AND NOT EXISTS (SELECT 1 FROM WYPOZYCZENIA z
                  WHERE z.TYP_WYP = 'Z' AND z.ID_WYP_WYP = w.ID_WYP);
CREATE UNIQUE INDEX UX_WYP_NIEZWROCONE ON WYP_NIEZWROCONE(ID_WYP);
CREATE INDEX IX_WYP_NIEZWROCONE_MAS ON WYP_NIEZWROCONE(ID_MAS, ID_WYP);

CREATE TRIGGER TR_WYP_NIEZWROCONE_INS AFTER INSERT ON WYP_NIEZWROCONE
BEGIN
    UPDATE WYP_NIEZWROCONE
    SET ID_MAS = (SELECT w.ID_MAS_WYP FROM WYPOZYCZENIA w WHERE w.ID_WYP = NEW.ID_WYP)
    WHERE rowid = NEW.rowid;
    DELETE FROM WYP_NIEZWROCONE WHERE rowid = NEW.rowid
       AND NOT EXISTS (SELECT 1 FROM WYPOZYCZENIA w
                       WHERE w.ID_WYP = NEW.ID_WYP AND w.TYP_WYP = 'W'
                         AND NOT EXISTS (SELECT 1 FROM WYPOZYCZENIA z
                                         WHERE z.TYP_WYP = 'Z' AND z.ID_WYP_WYP = w.ID_WYP));
END;

-- A rental row: its own issue and the issue it returns, before and after.
CREATE TRIGGER TR_WYPOZYCZENIA_NIEZWROCONE_INS AFTER INSERT ON WYPOZYCZENIA
BEGIN
    DELETE FROM WYP_NIEZWROCONE WHERE ID_WYP IN (NEW.ID_WYP, NEW.ID_WYP_WYP);
    INSERT INTO WYP_NIEZWROCONE (ID_WYP) SELECT NEW.ID_WYP;
    INSERT INTO WYP_NIEZWROCONE (ID_WYP)
    SELECT NEW.ID_WYP_WYP WHERE NEW.ID_WYP_WYP IS NOT NULL AND NEW.ID_WYP_WYP <> NEW.ID_WYP;
END;
CREATE TRIGGER TR_WYPOZYCZENIA_NIEZWROCONE_DEL AFTER DELETE ON WYPOZYCZENIA
BEGIN
    DELETE FROM WYP_NIEZWROCONE WHERE ID_WYP IN (OLD.ID_WYP, OLD.ID_WYP_WYP);
    INSERT INTO WYP_NIEZWROCONE (ID_WYP)
    SELECT OLD.ID_WYP_WYP WHERE OLD.ID_WYP_WYP IS NOT NULL AND OLD.ID_WYP_WYP <> OLD.ID_WYP;
END;
CREATE TRIGGER TR_WYPOZYCZENIA_NIEZWROCONE_UPD
AFTER UPDATE OF ID_WYP, TYP_WYP, ID_MAS_WYP, ID_WYP_WYP ON WYPOZYCZENIA
WHEN NEW.ID_WYP IS NOT OLD.ID_WYP OR NEW.TYP_WYP IS NOT OLD.TYP_WYP
  OR NEW.ID_MAS_WYP IS NOT OLD.ID_MAS_WYP OR NEW.ID_WYP_WYP IS NOT OLD.ID_WYP_WYP
BEGIN
    DELETE FROM WYP_NIEZWROCONE
    WHERE ID_WYP IN (OLD.ID_WYP, NEW.ID_WYP, OLD.ID_WYP_WYP, NEW.ID_WYP_WYP);
    INSERT INTO WYP_NIEZWROCONE (ID_WYP)
    SELECT w.ID_WYP FROM WYPOZYCZENIA w
    WHERE w.ID_WYP IN (OLD.ID_WYP, NEW.ID_WYP, OLD.ID_WYP_WYP, NEW.ID_WYP_WYP);
END;

-- Rental documents: issues and returns grouped under one title and date.
CREATE TABLE WYP_DOK (
    ID_WDK INTEGER PRIMARY KEY AUTOINCREMENT,
    DATA_WDK DATETIME,
    TYTUL_WDK TEXT(50) COLLATE POLISH_NOCASE,
    UWAGI_WDK TEXT(255) COLLATE POLISH_NOCASE
);

-- Positions of a rental document; a rental row occurs at most once per document
-- (checked by the program). The positions go with their document. A rental row may
-- be deleted while documents still list it (the machine delete removes rentals), so
-- the rental id is a plain number.
CREATE TABLE WYP_DOK_POZ (
    ID_WDP INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_WDK_WDP INTEGER REFERENCES WYP_DOK(ID_WDK) ON DELETE CASCADE,
    ID_WYP_WDP INTEGER
);
CREATE INDEX IX_WYP_DOK_POZ_ID_WDK_WDP ON WYP_DOK_POZ(ID_WDK_WDP);
CREATE INDEX IX_WYP_DOK_POZ_ID_WYP_WDP ON WYP_DOK_POZ(ID_WYP_WDP);

-- Payment periods of leases. The ids have a fixed meaning in the instalment
-- arithmetic: 1 a week, 2 a month, 3 three months, 4 a year.
CREATE TABLE CZASOKRES (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    OKRES TEXT(50) COLLATE POLISH_NOCASE
);

-- Leasing contracts of machines. The machine is named by its registered id and the
-- lease outlives a deleted machine, so it is a plain number; the leasing company is 1
-- when none is chosen. A lease whose period row is missing is still found by the
-- payment, so the period is a plain number too. Amounts start at zero.
CREATE TABLE LEASINGI (
    ID_LSN INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MID_LSN INTEGER,
    ID_KNT_LSN INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    NUMER_UMOWY_LSN TEXT(255) COLLATE POLISH_NOCASE,
    DATA_POCZ_LSN DATETIME,
    DATA_KON_LSN DATETIME,
    KWOTA_CALKOWITA_LSN REAL DEFAULT 0,
    KWOTA_MIES_AMORTYZACJI_LSN REAL DEFAULT 0,
    RATA_MIES_LSN REAL DEFAULT 0,
    POZ_KWOTA_SPLATY_LSN REAL DEFAULT 0,
    POZ_KWOTA_AMORTYZACJI_LSN REAL DEFAULT 0,
    ILOSC_RAT_LSN INTEGER,
    -- the next payment
    DATA_SPLATY_RATY_LSN DATETIME,
    FK_OKRES_SPLATY INTEGER,
    -- how many days before a payment its reminder starts
    PRZYPOMNIJ_DNI_LSN INTEGER DEFAULT 0,
    UWAGI_LSN TEXT COLLATE POLISH_NOCASE
);
CREATE INDEX IX_LEASINGI_ID_MID_LSN ON LEASINGI(ID_MID_LSN);
CREATE INDEX IX_LEASINGI_ID_KNT_LSN ON LEASINGI(ID_KNT_LSN);
CREATE INDEX IX_LEASINGI_FK_OKRES_SPLATY ON LEASINGI(FK_OKRES_SPLATY);

-- Media consumed, for the whole enterprise (no machine: ID_MAS_MED NULL, and no repair
-- or inspection either) or for one machine, optionally within one repair or one
-- inspection whose cost then includes the net value. Repairs, inspections, machines and
-- employees are deleted without looking at media entries, so those ids are plain
-- numbers; a media kind or unit still used here is not deleted.
CREATE TABLE MEDIA (
    ID_MED INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MR_MED INTEGER REFERENCES MEDIA_RODZAJE(ID_MR),
    ID_JM_MED INTEGER REFERENCES JEDNOSTKI_MIARY(ID_JM),
    ILOSC_MED REAL,
    DATA_OD_MED DATETIME,
    DATA_DO_MED DATETIME,
    -- net value
    WARTOSC_MED REAL,
    -- a rate ("23") or "Różne stawki"
    STAWKA_VAT_MED TEXT(50) COLLATE POLISH_NOCASE DEFAULT '23',
    KWOTA_VAT_MED REAL,
    WARTOSC_BRUTTO_MED REAL,
    FAKTURA_MED TEXT(50) COLLATE POLISH_NOCASE,
    DATA_WPROWADZENIA_MED DATETIME,
    ID_PRA_MED INTEGER,
    ID_MAS_MED INTEGER,
    ID_NAP_MED INTEGER,
    ID_PRZ_MED INTEGER,
    UWAGI_MED TEXT COLLATE POLISH_NOCASE
);
CREATE INDEX IX_MEDIA_ID_MR_MED ON MEDIA(ID_MR_MED);
CREATE INDEX IX_MEDIA_ID_JM_MED ON MEDIA(ID_JM_MED);
CREATE INDEX IX_MEDIA_ID_PRA_MED ON MEDIA(ID_PRA_MED);
CREATE INDEX IX_MEDIA_ID_MAS_MED ON MEDIA(ID_MAS_MED);
CREATE INDEX IX_MEDIA_ID_NAP_MED ON MEDIA(ID_NAP_MED);
CREATE INDEX IX_MEDIA_ID_PRZ_MED ON MEDIA(ID_PRZ_MED);
-- The media list's order (the entry date), so that it shows its first rows without a sort.
CREATE INDEX IX_MEDIA_DATA_WPROWADZENIA_MED ON MEDIA(DATA_WPROWADZENIA_MED);

-- Required rows.

-- The reserved contractor standing for none. It carries every type so that each
-- filtered contractor picker still offers it.
INSERT INTO KONTRAHENCI (ID_KNT, KOD_KNT, NAZWA_KNT, ADRES_KNT, TELEFON_KNT, FAX_KNT,
                         NIP_KNT, REGON_KNT, KRS_KNT, SAD_REJ_KNT, KAPITAL_ZAK_KNT,
                         EMAIL_KNT, OSOBA_KNT, OPIS_KNT, TYP_PRO_KNT, TYP_SER_KNT,
                         TYP_DOS_KNT, TYP_UDT_KNT, TYP_DYS_KNT, TYP_UB_KNT, TYP_FRL_KNT)
VALUES (1, '(brak)', '(brak)', '', '', '', '', '', '', '', '', '', '', '',
        -1, -1, -1, -1, -1, -1, -1);

-- The placeholder rental row: issues made from no reservation point at it.
INSERT INTO WYPOZYCZENIA (ID_WYP, TYP_WYP, ID_MAS_WYP, ID_MASDOT_WYP, ID_PRA_WYP,
                          ID_KNT_WYP, ID_PRAWYD_WYP, ID_SMS_WYP, ID_MIE_WYP, ID_WYP_WYP,
                          OPIS_WYP)
VALUES (1, NULL, 0, 0, 0, 1, 0, 1, 1, NULL, '(brak)');

INSERT INTO CZASOKRES (ID, OKRES) VALUES (1, 'Tydzień');
INSERT INTO CZASOKRES (ID, OKRES) VALUES (2, 'Miesiąc');
INSERT INTO CZASOKRES (ID, OKRES) VALUES (3, 'Kwartał');
INSERT INTO CZASOKRES (ID, OKRES) VALUES (4, 'Rok');

-- Saved queries.

-- The cost and number of the repairs and of the inspections of each contractor that
-- performed any (the performing firm of the repair or inspection), kept by the triggers
-- below so that the contractors list reads them instead of summing every repair. Each
-- write adds or takes away its own row's share, which costs the same whatever the number
-- of the contractor's rows (the reserved contractor has most repairs). The cost is
-- KOSZT + KOMP: KOMP keeps the rounding error of every addition (compensated summation),
-- so taking a cost away again leaves the sum of the remaining costs (10.5 + 0.2 - 10.5
-- is 0.2, not 0.1999999999999993); a row is dropped when its count falls to 0, and a cost
-- written again unchanged leaves it alone. The tables have no primary key on purpose: the
-- change journal leaves them out, and undoing a change of NAPRAWY or PRZEGLADY runs
-- these triggers again. A conflict clause would be overridden by the writing
-- statement's, hence the NOT EXISTS.
CREATE TABLE KONTRAHENCI_NAPRAWY (
    FK_KNT INTEGER NOT NULL,
    KOSZT REAL NOT NULL,
    KOMP REAL NOT NULL,
    LICZBA INTEGER NOT NULL
);
CREATE UNIQUE INDEX UX_KONTRAHENCI_NAPRAWY_FK_KNT ON KONTRAHENCI_NAPRAWY(FK_KNT);
CREATE TABLE KONTRAHENCI_PRZEGLADY (
    FK_KNT INTEGER NOT NULL,
    KOSZT REAL NOT NULL,
    KOMP REAL NOT NULL,
    LICZBA INTEGER NOT NULL
);
CREATE UNIQUE INDEX UX_KONTRAHENCI_PRZEGLADY_FK_KNT ON KONTRAHENCI_PRZEGLADY(FK_KNT);
INSERT INTO KONTRAHENCI_NAPRAWY (FK_KNT, KOSZT, KOMP, LICZBA)
SELECT FK_KNT, coalesce(SUM(KOSZT_NAP), 0), 0, COUNT(*) FROM NAPRAWY WHERE FK_KNT IS NOT NULL
GROUP BY FK_KNT;
INSERT INTO KONTRAHENCI_PRZEGLADY (FK_KNT, KOSZT, KOMP, LICZBA)
SELECT FK_KNT, coalesce(SUM(KOSZT_PRZ), 0), 0, COUNT(*) FROM PRZEGLADY WHERE FK_KNT IS NOT NULL
GROUP BY FK_KNT;

CREATE TRIGGER TR_NAPRAWY_KNT_INS AFTER INSERT ON NAPRAWY WHEN NEW.FK_KNT IS NOT NULL
BEGIN
    INSERT INTO KONTRAHENCI_NAPRAWY (FK_KNT, KOSZT, KOMP, LICZBA)
    SELECT NEW.FK_KNT, 0, 0, 0
    WHERE NOT EXISTS (SELECT 1 FROM KONTRAHENCI_NAPRAWY WHERE FK_KNT = NEW.FK_KNT);
    UPDATE KONTRAHENCI_NAPRAWY
    SET KOSZT = KOSZT + coalesce(NEW.KOSZT_NAP, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(NEW.KOSZT_NAP, 0))
                           THEN KOSZT - (KOSZT + coalesce(NEW.KOSZT_NAP, 0)) + coalesce(NEW.KOSZT_NAP, 0)
                           ELSE coalesce(NEW.KOSZT_NAP, 0) - (KOSZT + coalesce(NEW.KOSZT_NAP, 0)) + KOSZT END,
        LICZBA = LICZBA + 1
    WHERE FK_KNT = NEW.FK_KNT;
END;
CREATE TRIGGER TR_NAPRAWY_KNT_DEL AFTER DELETE ON NAPRAWY WHEN OLD.FK_KNT IS NOT NULL
BEGIN
    UPDATE KONTRAHENCI_NAPRAWY
    SET KOSZT = KOSZT - coalesce(OLD.KOSZT_NAP, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(OLD.KOSZT_NAP, 0))
                           THEN KOSZT - (KOSZT - coalesce(OLD.KOSZT_NAP, 0)) - coalesce(OLD.KOSZT_NAP, 0)
                           ELSE -coalesce(OLD.KOSZT_NAP, 0) - (KOSZT - coalesce(OLD.KOSZT_NAP, 0)) + KOSZT END,
        LICZBA = LICZBA - 1
    WHERE FK_KNT = OLD.FK_KNT;
    DELETE FROM KONTRAHENCI_NAPRAWY WHERE FK_KNT = OLD.FK_KNT AND LICZBA <= 0;
END;
CREATE TRIGGER TR_NAPRAWY_KNT_UPD_KOSZT AFTER UPDATE OF KOSZT_NAP ON NAPRAWY
WHEN NEW.FK_KNT IS OLD.FK_KNT AND NEW.KOSZT_NAP IS NOT OLD.KOSZT_NAP
BEGIN
    UPDATE KONTRAHENCI_NAPRAWY
    SET KOSZT = KOSZT - coalesce(OLD.KOSZT_NAP, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(OLD.KOSZT_NAP, 0))
                           THEN KOSZT - (KOSZT - coalesce(OLD.KOSZT_NAP, 0)) - coalesce(OLD.KOSZT_NAP, 0)
                           ELSE -coalesce(OLD.KOSZT_NAP, 0) - (KOSZT - coalesce(OLD.KOSZT_NAP, 0)) + KOSZT END,
        LICZBA = LICZBA - 0
    WHERE FK_KNT = OLD.FK_KNT;
    UPDATE KONTRAHENCI_NAPRAWY
    SET KOSZT = KOSZT + coalesce(NEW.KOSZT_NAP, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(NEW.KOSZT_NAP, 0))
                           THEN KOSZT - (KOSZT + coalesce(NEW.KOSZT_NAP, 0)) + coalesce(NEW.KOSZT_NAP, 0)
                           ELSE coalesce(NEW.KOSZT_NAP, 0) - (KOSZT + coalesce(NEW.KOSZT_NAP, 0)) + KOSZT END,
        LICZBA = LICZBA + 0
    WHERE FK_KNT = NEW.FK_KNT;
END;
CREATE TRIGGER TR_NAPRAWY_KNT_UPD_KNT AFTER UPDATE OF FK_KNT ON NAPRAWY
WHEN NEW.FK_KNT IS NOT OLD.FK_KNT
BEGIN
    UPDATE KONTRAHENCI_NAPRAWY
    SET KOSZT = KOSZT - coalesce(OLD.KOSZT_NAP, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(OLD.KOSZT_NAP, 0))
                           THEN KOSZT - (KOSZT - coalesce(OLD.KOSZT_NAP, 0)) - coalesce(OLD.KOSZT_NAP, 0)
                           ELSE -coalesce(OLD.KOSZT_NAP, 0) - (KOSZT - coalesce(OLD.KOSZT_NAP, 0)) + KOSZT END,
        LICZBA = LICZBA - 1
    WHERE FK_KNT = OLD.FK_KNT;
    DELETE FROM KONTRAHENCI_NAPRAWY WHERE FK_KNT = OLD.FK_KNT AND LICZBA <= 0;
    INSERT INTO KONTRAHENCI_NAPRAWY (FK_KNT, KOSZT, KOMP, LICZBA)
    SELECT NEW.FK_KNT, 0, 0, 0
    WHERE NEW.FK_KNT IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM KONTRAHENCI_NAPRAWY WHERE FK_KNT = NEW.FK_KNT);
    UPDATE KONTRAHENCI_NAPRAWY
    SET KOSZT = KOSZT + coalesce(NEW.KOSZT_NAP, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(NEW.KOSZT_NAP, 0))
                           THEN KOSZT - (KOSZT + coalesce(NEW.KOSZT_NAP, 0)) + coalesce(NEW.KOSZT_NAP, 0)
                           ELSE coalesce(NEW.KOSZT_NAP, 0) - (KOSZT + coalesce(NEW.KOSZT_NAP, 0)) + KOSZT END,
        LICZBA = LICZBA + 1
    WHERE FK_KNT = NEW.FK_KNT;
END;
CREATE TRIGGER TR_PRZEGLADY_KNT_INS AFTER INSERT ON PRZEGLADY WHEN NEW.FK_KNT IS NOT NULL
BEGIN
    INSERT INTO KONTRAHENCI_PRZEGLADY (FK_KNT, KOSZT, KOMP, LICZBA)
    SELECT NEW.FK_KNT, 0, 0, 0
    WHERE NOT EXISTS (SELECT 1 FROM KONTRAHENCI_PRZEGLADY WHERE FK_KNT = NEW.FK_KNT);
    UPDATE KONTRAHENCI_PRZEGLADY
    SET KOSZT = KOSZT + coalesce(NEW.KOSZT_PRZ, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(NEW.KOSZT_PRZ, 0))
                           THEN KOSZT - (KOSZT + coalesce(NEW.KOSZT_PRZ, 0)) + coalesce(NEW.KOSZT_PRZ, 0)
                           ELSE coalesce(NEW.KOSZT_PRZ, 0) - (KOSZT + coalesce(NEW.KOSZT_PRZ, 0)) + KOSZT END,
        LICZBA = LICZBA + 1
    WHERE FK_KNT = NEW.FK_KNT;
END;
CREATE TRIGGER TR_PRZEGLADY_KNT_DEL AFTER DELETE ON PRZEGLADY WHEN OLD.FK_KNT IS NOT NULL
BEGIN
    UPDATE KONTRAHENCI_PRZEGLADY
    SET KOSZT = KOSZT - coalesce(OLD.KOSZT_PRZ, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(OLD.KOSZT_PRZ, 0))
                           THEN KOSZT - (KOSZT - coalesce(OLD.KOSZT_PRZ, 0)) - coalesce(OLD.KOSZT_PRZ, 0)
                           ELSE -coalesce(OLD.KOSZT_PRZ, 0) - (KOSZT - coalesce(OLD.KOSZT_PRZ, 0)) + KOSZT END,
        LICZBA = LICZBA - 1
    WHERE FK_KNT = OLD.FK_KNT;
    DELETE FROM KONTRAHENCI_PRZEGLADY WHERE FK_KNT = OLD.FK_KNT AND LICZBA <= 0;
END;
CREATE TRIGGER TR_PRZEGLADY_KNT_UPD_KOSZT AFTER UPDATE OF KOSZT_PRZ ON PRZEGLADY
WHEN NEW.FK_KNT IS OLD.FK_KNT AND NEW.KOSZT_PRZ IS NOT OLD.KOSZT_PRZ
BEGIN
    UPDATE KONTRAHENCI_PRZEGLADY
    SET KOSZT = KOSZT - coalesce(OLD.KOSZT_PRZ, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(OLD.KOSZT_PRZ, 0))
                           THEN KOSZT - (KOSZT - coalesce(OLD.KOSZT_PRZ, 0)) - coalesce(OLD.KOSZT_PRZ, 0)
                           ELSE -coalesce(OLD.KOSZT_PRZ, 0) - (KOSZT - coalesce(OLD.KOSZT_PRZ, 0)) + KOSZT END,
        LICZBA = LICZBA - 0
    WHERE FK_KNT = OLD.FK_KNT;
    UPDATE KONTRAHENCI_PRZEGLADY
    SET KOSZT = KOSZT + coalesce(NEW.KOSZT_PRZ, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(NEW.KOSZT_PRZ, 0))
                           THEN KOSZT - (KOSZT + coalesce(NEW.KOSZT_PRZ, 0)) + coalesce(NEW.KOSZT_PRZ, 0)
                           ELSE coalesce(NEW.KOSZT_PRZ, 0) - (KOSZT + coalesce(NEW.KOSZT_PRZ, 0)) + KOSZT END,
        LICZBA = LICZBA + 0
    WHERE FK_KNT = NEW.FK_KNT;
END;
CREATE TRIGGER TR_PRZEGLADY_KNT_UPD_KNT AFTER UPDATE OF FK_KNT ON PRZEGLADY
WHEN NEW.FK_KNT IS NOT OLD.FK_KNT
BEGIN
    UPDATE KONTRAHENCI_PRZEGLADY
    SET KOSZT = KOSZT - coalesce(OLD.KOSZT_PRZ, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(OLD.KOSZT_PRZ, 0))
                           THEN KOSZT - (KOSZT - coalesce(OLD.KOSZT_PRZ, 0)) - coalesce(OLD.KOSZT_PRZ, 0)
                           ELSE -coalesce(OLD.KOSZT_PRZ, 0) - (KOSZT - coalesce(OLD.KOSZT_PRZ, 0)) + KOSZT END,
        LICZBA = LICZBA - 1
    WHERE FK_KNT = OLD.FK_KNT;
    DELETE FROM KONTRAHENCI_PRZEGLADY WHERE FK_KNT = OLD.FK_KNT AND LICZBA <= 0;
    INSERT INTO KONTRAHENCI_PRZEGLADY (FK_KNT, KOSZT, KOMP, LICZBA)
    SELECT NEW.FK_KNT, 0, 0, 0
    WHERE NEW.FK_KNT IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM KONTRAHENCI_PRZEGLADY WHERE FK_KNT = NEW.FK_KNT);
    UPDATE KONTRAHENCI_PRZEGLADY
    SET KOSZT = KOSZT + coalesce(NEW.KOSZT_PRZ, 0),
        KOMP = KOMP + CASE WHEN abs(KOSZT) >= abs(coalesce(NEW.KOSZT_PRZ, 0))
                           THEN KOSZT - (KOSZT + coalesce(NEW.KOSZT_PRZ, 0)) + coalesce(NEW.KOSZT_PRZ, 0)
                           ELSE coalesce(NEW.KOSZT_PRZ, 0) - (KOSZT + coalesce(NEW.KOSZT_PRZ, 0)) + KOSZT END,
        LICZBA = LICZBA + 1
    WHERE FK_KNT = NEW.FK_KNT;
END;

-- Contractors with their types in words and the cost and number of the repairs and
-- inspections they performed.
CREATE VIEW qKontrahenci AS
SELECT k.ID_KNT AS id_knt,
       k.KOD_KNT AS kod_knt,
       k.NAZWA_KNT AS nazwa_knt,
       k.ADRES_KNT AS adres_knt,
       k.TELEFON_KNT AS telefon_knt,
       k.FAX_KNT AS fax_knt,
       k.NIP_KNT AS nip_knt,
       k.REGON_KNT AS regon_knt,
       k.KRS_KNT AS krs_knt,
       k.SAD_REJ_KNT AS sad_rej_knt,
       k.KAPITAL_ZAK_KNT AS kapital_zak_knt,
       k.EMAIL_KNT AS email_knt,
       k.OSOBA_KNT AS osoba_knt,
       k.OPIS_KNT AS opis_knt,
       k.TYP_PRO_KNT AS typ_pro_knt,
       k.TYP_SER_KNT AS typ_ser_knt,
       k.TYP_DOS_KNT AS typ_dos_knt,
       k.TYP_UDT_KNT AS typ_udt_knt,
       k.TYP_DYS_KNT AS typ_dys_knt,
       k.TYP_UB_KNT AS typ_ub_knt,
       k.TYP_FRL_KNT AS typ_frl_knt,
       substr(CASE WHEN k.TYP_PRO_KNT <> 0 THEN ', Producent' ELSE '' END
              || CASE WHEN k.TYP_SER_KNT <> 0 THEN ', Serwisant' ELSE '' END
              || CASE WHEN k.TYP_DOS_KNT <> 0 THEN ', Sprzedawca' ELSE '' END
              || CASE WHEN k.TYP_UDT_KNT <> 0 THEN ', Inspektor UDT' ELSE '' END
              || CASE WHEN k.TYP_DYS_KNT <> 0 THEN ', Dystrybutor' ELSE '' END
              || CASE WHEN k.TYP_UB_KNT <> 0 THEN ', Ubezpieczyciel' ELSE '' END
              || CASE WHEN k.TYP_FRL_KNT <> 0 THEN ', Firma leasingująca' ELSE '' END,
              3) AS typ_knt_text,
       coalesce(n.KOSZT + n.KOMP, 0) AS KOSZT_NAPRAW,
       coalesce(n.LICZBA, 0) AS LICZBA_NAPRAW,
       coalesce(p.KOSZT + p.KOMP, 0) AS KOSZT_PRZEGLADOW,
       coalesce(p.LICZBA, 0) AS LICZBA_PRZEGLADOW
FROM KONTRAHENCI k
LEFT JOIN KONTRAHENCI_NAPRAWY n ON n.FK_KNT = k.ID_KNT
LEFT JOIN KONTRAHENCI_PRZEGLADY p ON p.FK_KNT = k.ID_KNT;

-- The covering indexes over which an earlier form of the list summed every repair and
-- inspection; the totals tables above took their place.
DROP INDEX IF EXISTS IX_NAPRAWY_FK_KNT_KOSZT_NAP;
DROP INDEX IF EXISTS IX_PRZEGLADY_FK_KNT_KOSZT_PRZ;

-- Machines linked to contractors. A link whose machine was deleted is still listed, so
-- that it can be removed.
CREATE VIEW qKnt2Mas AS
SELECT k.ID_K2M AS ID_K2M,
       k.ID_KNT_K2M AS id_knt_k2m,
       k.ID_MAS_K2M AS id_mas_k2m,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       m.nr_fabryczny_mas AS nr_fabryczny_mas,
       m.data_zakupu_mas AS data_zakupu_mas,
       m.data_odbioru_mas AS data_odbioru_mas,
       m.rok_produkcji_mas AS rok_produkcji_mas,
       m.opis_mas AS opis_mas
FROM KNT2MAS k
LEFT JOIN MASZYNY m ON m.id_mas = k.ID_MAS_K2M;

-- Open rentals: exactly the issues that no return names.
CREATE VIEW v_wyp_niezwrocone AS
SELECT w.ID_WYP AS ID_WYP,
       w.ID_MAS_WYP AS ID_MAS_WYP,
       w.ID_PRA_WYP AS ID_PRA_WYP,
       w.ID_KNT_WYP AS ID_KNT_WYP,
       w.ID_MIE_WYP AS ID_MIE_WYP,
       w.DATA_WYD_WYP AS DATA_WYD_WYP,
       w.DATA_ZWR_WYP AS DATA_ZWR_WYP
FROM WYPOZYCZENIA w
WHERE w.TYP_WYP = 'W'
  AND NOT EXISTS (SELECT 1 FROM WYPOZYCZENIA z
                  WHERE z.TYP_WYP = 'Z' AND z.ID_WYP_WYP = w.ID_WYP);

-- Issues and returns with their descriptive texts. The borrower (or returner) is the
-- contractor when one is named (id above 1), else the employee. A return sorts with
-- the issue it closes (ID_SORT) on its own return date (DATA_SORT). SYSTEMOWY marks the
-- placeholder row, which has no kind and is therefore never listed here.
CREATE VIEW qWypozyczenia AS
SELECT w.ID_WYP AS ID_WYP,
       w.TYP_WYP AS TYP_WYP,
       w.ID_MAS_WYP AS ID_MAS_WYP,
       w.ID_MASDOT_WYP AS ID_MASDOT_WYP,
       w.ID_PRA_WYP AS ID_PRA_WYP,
       w.ID_KNT_WYP AS ID_KNT_WYP,
       w.ID_PRAWYD_WYP AS ID_PRAWYD_WYP,
       w.ID_SMS_WYP AS ID_SMS_WYP,
       w.ID_MIE_WYP AS ID_MIE_WYP,
       w.DATA_WYD_WYP AS DATA_WYD_WYP,
       w.DATA_ZWR_WYP AS DATA_ZWR_WYP,
       w.ID_WYP_WYP AS ID_WYP_WYP,
       w.OPIS_WYP AS OPIS_WYP,
       w.WARTOSC_WYP AS WARTOSC_WYP,
       CASE WHEN w.ID_WYP = (SELECT MIN(s.ID_WYP) FROM WYPOZYCZENIA s)
            THEN -1 ELSE 0 END AS SYSTEMOWY,
       CASE upper(w.TYP_WYP) WHEN 'W' THEN 'Wypożyczenie' WHEN 'Z' THEN 'Zwrot'
                             WHEN 'R' THEN 'Rezerwacja' ELSE '' END AS typ_wyp_txt,
       CASE WHEN coalesce(w.ID_KNT_WYP, 1) > 1 THEN 'Kontrahent'
            ELSE 'Pracownik' END AS typ_wypozycznia_txt,
       CASE WHEN coalesce(w.ID_KNT_WYP, 1) > 1 THEN k.NAZWA_KNT
            WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END AS wypozyczajacy_txt,
       CASE WHEN pw.ID_PRA IS NOT NULL
            THEN coalesce(pw.NAZWISKO_PRA, '') || ' ' || coalesce(pw.IMIE_PRA, '')
            ELSE '' END AS wydajacy_txt,
       mie.NAZWA_MIE AS NAZWA_MIE,
       sms.NAZWA_SMS AS NAZWA_SMS,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       md.kod_mas AS kod_mas_dot,
       md.nazwa_mas AS nazwa_mas_dot,
       CASE WHEN upper(w.TYP_WYP) = 'Z' THEN w.DATA_ZWR_WYP
            ELSE w.DATA_WYD_WYP END AS DATA_SORT,
       CASE WHEN upper(w.TYP_WYP) = 'Z' THEN w.ID_WYP_WYP
            ELSE w.ID_WYP END AS ID_SORT
FROM WYPOZYCZENIA w
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = w.ID_KNT_WYP
LEFT JOIN PRACOWNICY p ON p.ID_PRA = w.ID_PRA_WYP
LEFT JOIN PRACOWNICY pw ON pw.ID_PRA = w.ID_PRAWYD_WYP
LEFT JOIN MIEJSCA mie ON mie.ID_MIE = w.ID_MIE_WYP
LEFT JOIN STANY_MASZYN sms ON sms.ID_SMS = w.ID_SMS_WYP
LEFT JOIN MASZYNY m ON m.id_mas = w.ID_MAS_WYP
LEFT JOIN MASZYNY md ON md.id_mas = w.ID_MASDOT_WYP
WHERE w.TYP_WYP IN ('W', 'Z');

-- Positions of rental documents with their issue or return. Positions whose rental row
-- was deleted are left out.
CREATE VIEW qWypDokPoz AS
SELECT d.ID_WDP AS id_wdp,
       d.ID_WDK_WDP AS id_wdk_wdp,
       d.ID_WYP_WDP AS id_wyp_wdp,
       q.*
FROM WYP_DOK_POZ d
JOIN qWypozyczenia q ON q.ID_WYP = d.ID_WYP_WDP;

-- Rentals (issues) with how they ended: the return that closes an issue gives the
-- return date, the employee who received the item and its state on return; ZWROCONO
-- is false while no return names the issue. Filtered by borrowing employee or
-- contractor.
CREATE VIEW qWypPraKnt AS
SELECT q.*,
       z.DATA_ZWR_WYP AS DATA_ZWROTU,
       CASE WHEN pz.ID_PRA IS NOT NULL
            THEN coalesce(pz.NAZWISKO_PRA, '') || ' ' || coalesce(pz.IMIE_PRA, '')
            ELSE NULL END AS zwrot_przyjal,
       smsz.NAZWA_SMS AS NAZWA_SMS_ZWR,
       CASE WHEN z.ID_WYP IS NULL THEN 0 ELSE -1 END AS ZWROCONO
FROM qWypozyczenia q
LEFT JOIN WYPOZYCZENIA z ON z.ID_WYP = (SELECT MAX(r.ID_WYP) FROM WYPOZYCZENIA r
                                        WHERE r.TYP_WYP = 'Z' AND r.ID_WYP_WYP = q.ID_WYP)
LEFT JOIN PRACOWNICY pz ON pz.ID_PRA = z.ID_PRAWYD_WYP
LEFT JOIN STANY_MASZYN smsz ON smsz.ID_SMS = z.ID_SMS_WYP
WHERE q.TYP_WYP = 'W';

-- Reservations, also those an issue was already made from (WYDANA true then).
CREATE VIEW v_Rezerwacje AS
SELECT w.ID_WYP AS ID_WYP,
       w.TYP_WYP AS TYP_WYP,
       w.ID_MAS_WYP AS ID_MAS_WYP,
       w.ID_MASDOT_WYP AS ID_MASDOT_WYP,
       w.ID_PRA_WYP AS ID_PRA_WYP,
       w.ID_KNT_WYP AS ID_KNT_WYP,
       w.ID_PRAWYD_WYP AS ID_PRAWYD_WYP,
       w.ID_SMS_WYP AS ID_SMS_WYP,
       w.ID_MIE_WYP AS ID_MIE_WYP,
       w.DATA_WYD_WYP AS DATA_WYD_WYP,
       w.DATA_ZWR_WYP AS DATA_ZWR_WYP,
       w.ID_WYP_WYP AS ID_WYP_WYP,
       w.OPIS_WYP AS OPIS_WYP,
       w.WARTOSC_WYP AS WARTOSC_WYP,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       md.kod_mas AS kod_mas_dot,
       md.nazwa_mas AS nazwa_mas_dot,
       mie.NAZWA_MIE AS NAZWA_MIE,
       p.KOD_PRA AS kod_pra,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END AS PRACOWNIK_REZERWUJACY,
       CASE WHEN EXISTS (SELECT 1 FROM WYPOZYCZENIA i
                         WHERE i.TYP_WYP = 'W' AND i.ID_WYP_WYP = w.ID_WYP)
            THEN -1 ELSE 0 END AS WYDANA
FROM WYPOZYCZENIA w
LEFT JOIN MASZYNY m ON m.id_mas = w.ID_MAS_WYP
LEFT JOIN MASZYNY md ON md.id_mas = w.ID_MASDOT_WYP
LEFT JOIN MIEJSCA mie ON mie.ID_MIE = w.ID_MIE_WYP
LEFT JOIN PRACOWNICY p ON p.ID_PRA = w.ID_PRAWYD_WYP
WHERE w.TYP_WYP = 'R';

-- Every machine, equipment item, tool and line with its rental status. DOSTEPNA is
-- true exactly for an item without an open rental. ZAREZERWOWANA is true for an item
-- with a reservation that no issue was made from yet and whose planned return date has
-- not passed. The location is the one of the open rental.
CREATE VIEW qWypMaszyny AS
SELECT s.*,
       CASE WHEN s.DOSTEPNA <> 0 THEN 'Dostępne' ELSE 'Wypożyczone' END
       || CASE WHEN s.ZAREZERWOWANA <> 0 THEN ', zarezerwowane' ELSE '' END
           AS STATUS_WYP_TEXT
FROM (
    SELECT m.id_mas AS id_mas,
           m.rodzaj_mas AS rodzaj_mas,
           CASE WHEN o.ID_WYP IS NULL THEN -1 ELSE 0 END AS DOSTEPNA,
           CASE WHEN EXISTS (
                    SELECT 1 FROM WYPOZYCZENIA r
                    WHERE r.TYP_WYP = 'R' AND r.ID_MAS_WYP = m.id_mas
                      AND (r.DATA_ZWR_WYP IS NULL
                           OR date(r.DATA_ZWR_WYP) >= date('now', 'localtime'))
                      AND NOT EXISTS (SELECT 1 FROM WYPOZYCZENIA i
                                      WHERE i.TYP_WYP = 'W' AND i.ID_WYP_WYP = r.ID_WYP))
                THEN -1 ELSE 0 END AS ZAREZERWOWANA,
           m.kod_mas AS kod_mas,
           m.nazwa_mas AS nazwa_mas,
           ma.cena_wyp_mas AS cena_wyp_mas,
           mie.NAZWA_MIE AS NAZWA_MIE,
           m.rodzaj_mas_text AS rodzaj_mas_text,
           m.nazwa_tma AS nazwa_tma,
           m.nazwa_gru AS nazwa_gru,
           m.pra_odp_text AS pra_odp_text,
           m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
           m.nr_fabryczny_mas AS nr_fabryczny_mas,
           m.nazwa_knt AS nazwa_knt,
           m.opis_mas AS opis_mas
    FROM qMasMaszyny m
    JOIN MASZYNY ma ON ma.id_mas = m.id_mas
    LEFT JOIN WYPOZYCZENIA o ON o.ID_WYP = (SELECT MAX(n.ID_WYP) FROM WYP_NIEZWROCONE n
                                            WHERE n.ID_MAS = m.id_mas)
    LEFT JOIN MIEJSCA mie ON mie.ID_MIE = o.ID_MIE_WYP
) s;

-- Leases with the leasing company (as KONTRAHENCI.nazwa_knt and KONTRAHENCI.kod_knt),
-- every column of the leased machine as the machines view gives it (its producer also
-- as qMasMaszyny.nazwa_knt and qMasMaszyny.kod_knt) and the name of the payment
-- period. Only leases of existing machines are listed.
CREATE VIEW qLeasingi AS
SELECT l.*,
       k.NAZWA_KNT AS "KONTRAHENCI.nazwa_knt",
       k.KOD_KNT AS "KONTRAHENCI.kod_knt",
       c.OKRES AS okres_splaty_raty,
       m.*,
       m.nazwa_knt AS "qMasMaszyny.nazwa_knt",
       m.kod_knt AS "qMasMaszyny.kod_knt"
FROM LEASINGI l
JOIN qMasMaszyny m ON m.id_mas = l.ID_MID_LSN
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = l.ID_KNT_LSN
LEFT JOIN CZASOKRES c ON c.ID = l.FK_OKRES_SPLATY;

-- Media entries with the kind, unit, machine and entering employee. GLOBALNE is true
-- exactly for entries of the whole enterprise (no machine).
CREATE VIEW qMedia AS
SELECT md.*,
       mr.NAZWA_MR AS NAZWA_MR,
       jm.KOD_JM AS KOD_JM,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       CASE WHEN coalesce(md.ID_MAS_MED, 0) = 0 THEN -1 ELSE 0 END AS GLOBALNE,
       CASE WHEN coalesce(md.ID_MAS_MED, 0) = 0 THEN 'Globalne'
            ELSE 'Lokalne' END AS GLOBALNE_TXT,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END AS PRACOWNIK
FROM MEDIA md
LEFT JOIN MEDIA_RODZAJE mr ON mr.ID_MR = md.ID_MR_MED
LEFT JOIN JEDNOSTKI_MIARY jm ON jm.ID_JM = md.ID_JM_MED
LEFT JOIN MASZYNY m ON m.id_mas = md.ID_MAS_MED
LEFT JOIN PRACOWNICY p ON p.ID_PRA = md.ID_PRA_MED;
