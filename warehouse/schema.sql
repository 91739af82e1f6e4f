-- Spare-parts warehouse: warehouses, parts, receipts, issues, reservations, orders and
-- stock-takings. Stock is what the receipt items still hold after the issue items drawn from
-- them; STANY_MAGAZYNOWE keeps it per part and warehouse for the lists, by triggers, and
-- STANY_CZESCI per part.

-- Warehouses. The module opens only when at least one is active.
CREATE TABLE MAGAZYNY (
    ID_MGZ INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_MGZ TEXT(50) COLLATE POLISH_NOCASE,
    OPIS_MGZ TEXT(255) COLLATE POLISH_NOCASE,
    AKTYWNY_MGZ BOOLEAN NOT NULL DEFAULT -1,
    SYSTEMOWY BOOLEAN NOT NULL DEFAULT 0
);

-- Warehouses an employee works in; at most one row per pair. The employee has no foreign
-- key: deleting an employee does not touch these rows.
CREATE TABLE PRC_2_MGZ (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FK_PRC INTEGER,
    -- A warehouse with assigned employees cannot be deleted.
    FK_MGZ INTEGER REFERENCES MAGAZYNY(ID_MGZ)
);
CREATE UNIQUE INDEX IX_PRC_2_MGZ_FK_PRC ON PRC_2_MGZ(FK_PRC, FK_MGZ);
CREATE INDEX IX_PRC_2_MGZ_FK_MGZ ON PRC_2_MGZ(FK_MGZ);

-- Spare parts.
CREATE TABLE CZESCI (
    ID_CZE INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_CZE TEXT(255) COLLATE POLISH_NOCASE,
    -- Unique among parts (checked by the program after trimming, without regard to case).
    KOD_CZE TEXT(50) COLLATE POLISH_NOCASE,
    -- Unique when given; NULL when blank, and several parts may have none.
    KOD_KRESKOWY TEXT(20) COLLATE POLISH_NOCASE,
    -- Part type; a type in use cannot be deleted.
    ID_CZT_CZE INTEGER DEFAULT 1 REFERENCES CZESCI_TYPY(ID_CZT),
    STAN_MIN_CZE REAL DEFAULT 0,
    JEDNOSTKA_CZE TEXT(32) COLLATE POLISH_NOCASE,
    NR_KAT_CZE TEXT(50) COLLATE POLISH_NOCASE,
    -- Producer and supplier; 1 is the reserved "(brak)" contractor. A contractor named here
    -- cannot be deleted.
    FK_KNT INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    LINK_CZE TEXT(255) COLLATE POLISH_NOCASE,
    ID_DOSKNT_CZE INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    DOD_CZE1 TEXT(255) COLLATE POLISH_NOCASE,
    DOD_CZE2 TEXT(255) COLLATE POLISH_NOCASE,
    OPIS_CZE TEXT COLLATE POLISH_NOCASE,
    -- Quantity proposed when the part is ordered; written unquoted into order items.
    ZAMAWIAC_PO REAL DEFAULT 0,
    -- Day the stock over all warehouses first fell below the minimum; NULL while it is not.
    DATA_PRZEKROCZENIA DATETIME,
    LOGIN_ZM TEXT(50) COLLATE POLISH_NOCASE,
    DATA_ZM DATETIME,
    -- Net unit price of the newest receipt item; 0 while the part was never received.
    CENA_JEDNOSTKOWA REAL DEFAULT 0,
    -- Older stock columns, no longer kept up to date: the saved queries compute the stock.
    stan_cze REAL DEFAULT 0,
    jest_cze BOOLEAN NOT NULL DEFAULT 0,
    rez_cze REAL DEFAULT 0
);
CREATE INDEX IX_CZESCI_KOD_CZE ON CZESCI(KOD_CZE);
CREATE INDEX IX_CZESCI_KOD_KRESKOWY ON CZESCI(KOD_KRESKOWY);
CREATE INDEX IX_CZESCI_ID_CZT_CZE ON CZESCI(ID_CZT_CZE);
CREATE INDEX IX_CZESCI_FK_KNT ON CZESCI(FK_KNT);
CREATE INDEX IX_CZESCI_ID_DOSKNT_CZE ON CZESCI(ID_DOSKNT_CZE);
-- The part picker's order: its first rows without sorting every part.
CREATE INDEX IX_CZESCI_NAZWA_CZE ON CZESCI(NAZWA_CZE);

-- Storage places of a part (informative only). No foreign key: deleting a part leaves them.
CREATE TABLE LOKALIZACJA_CZESCI (
    ID_LOK INTEGER PRIMARY KEY AUTOINCREMENT,
    RZAD TEXT(255) COLLATE POLISH_NOCASE,
    REGAL TEXT(255) COLLATE POLISH_NOCASE,
    POLKA TEXT(255) COLLATE POLISH_NOCASE,
    MIEJSCE_NA_POLCE TEXT(255) COLLATE POLISH_NOCASE,
    FK_CZN INTEGER
);
CREATE INDEX IX_LOKALIZACJA_CZESCI_FK_CZN ON LOKALIZACJA_CZESCI(FK_CZN);

-- Issue documents: RW internal issue, WZ external issue, MM- transfer out. The key is
-- written explicitly (max + 1) by the program.
CREATE TABLE WZ (
    ID_WZ INTEGER PRIMARY KEY AUTOINCREMENT,
    NUMER_WZ TEXT(100) COLLATE POLISH_NOCASE,
    -- Sequence number within the kind and the month of DATA_WZ.
    NUMER INTEGER,
    DATA_WZ DATETIME,
    -- NULL only between the pre-insert of a new document and its first save.
    TYP_WZ TEXT(3) COLLATE POLISH_NOCASE,
    -- Source warehouse; a warehouse with documents cannot be deleted.
    ID_MGZ_WZ INTEGER REFERENCES MAGAZYNY(ID_MGZ),
    -- Target warehouse of an MM-; the source warehouse again for RW and WZ.
    ID_MGZDOC_WZ INTEGER,
    wystawil_wz TEXT(255) COLLATE POLISH_NOCASE,
    ODEBRAL_WZ TEXT(255) COLLATE POLISH_NOCASE,
    UWAGI_WZ TEXT COLLATE POLISH_NOCASE,
    -- Cost centre, NULL when none; a cost centre named by documents cannot be deleted.
    FK_CKS_WZ INTEGER REFERENCES CENTRUM_KOSZTOW(ID)
);
CREATE INDEX IX_WZ_ID_MGZ_WZ ON WZ(ID_MGZ_WZ);
CREATE INDEX IX_WZ_ID_MGZDOC_WZ ON WZ(ID_MGZDOC_WZ);
CREATE INDEX IX_WZ_FK_CKS_WZ ON WZ(FK_CKS_WZ);
CREATE INDEX IX_WZ_DATA_WZ ON WZ(DATA_WZ);

-- Receipt documents: PZ receipt from outside, MM+ transfer in. The key is written
-- explicitly (max + 1) by the program.
CREATE TABLE PZ (
    ID_PZ INTEGER PRIMARY KEY AUTOINCREMENT,
    numer_pz TEXT(100) COLLATE POLISH_NOCASE,
    -- Sequence number within the kind and the month; NULL does not count.
    numer INTEGER,
    data_pz DATETIME,
    -- The receipt editor inserts a new receipt without its kind.
    typ_pz TEXT(5) COLLATE POLISH_NOCASE DEFAULT 'PZ',
    -- Receiving warehouse; a warehouse with documents cannot be deleted.
    id_mgz_pz INTEGER REFERENCES MAGAZYNY(ID_MGZ),
    -- Supplier; 1 is the reserved "(brak)" contractor. A contractor named here cannot be deleted.
    id_knt_pz INTEGER REFERENCES KONTRAHENCI(ID_KNT),
    cena_netto_pz REAL,
    kwota_vat_pz REAL,
    -- The items' common VAT rate, or "Różne stawki".
    stawka_vat_pz TEXT(20) COLLATE POLISH_NOCASE,
    cena_brutto_pz REAL,
    numer_dok_dostawy_pz TEXT(50) COLLATE POLISH_NOCASE,
    przyjal_pz TEXT(255) COLLATE POLISH_NOCASE,
    dok_zr_pz TEXT(50) COLLATE POLISH_NOCASE,
    uwagi_pz TEXT COLLATE POLISH_NOCASE,
    -- MM+ only: the MM- issue that produced it. No foreign key: the MM- is deleted first
    -- (the undo knows the link from SchemaLinks.cpp, as it knows the lines' links).
    id_wzmm_pz INTEGER
);
CREATE INDEX IX_PZ_ID_MGZ_PZ ON PZ(id_mgz_pz);
CREATE INDEX IX_PZ_ID_KNT_PZ ON PZ(id_knt_pz);
CREATE INDEX IX_PZ_ID_WZMM_PZ ON PZ(id_wzmm_pz);
CREATE INDEX IX_PZ_DATA_PZ ON PZ(data_pz);

-- Receipt items: each one is a lot of one part received into one warehouse at one price.
CREATE TABLE POZYCJE_PZ (
    ID_PPZ INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pz_ppz INTEGER,
    id_cze_ppz INTEGER,
    sztuk_ppz REAL,
    jednostka_ppz TEXT(32) COLLATE POLISH_NOCASE,
    cena_netto_ppz REAL,
    kwota_vat_ppz REAL,
    stawka_vat_ppz TEXT(20) COLLATE POLISH_NOCASE,
    cena_brutto_ppz REAL,
    cze_kod_ppz TEXT(255) COLLATE POLISH_NOCASE,
    cze_nazwa_ppz TEXT(255) COLLATE POLISH_NOCASE,
    cze_nr_kat_ppz TEXT(255) COLLATE POLISH_NOCASE,
    cze_stan_ppz REAL,
    pro_nazwa_ppz TEXT(255) COLLATE POLISH_NOCASE,
    pro_adres_ppz TEXT(255) COLLATE POLISH_NOCASE,
    pro_kod_ppz TEXT(50) COLLATE POLISH_NOCASE,
    seria_ppz TEXT(50) COLLATE POLISH_NOCASE,
    -- Stored copy of the quantity issued from the lot, refreshed by the program.
    wydano_ppz REAL DEFAULT 0
);
CREATE INDEX IX_POZYCJE_PZ_ID_PZ_PPZ ON POZYCJE_PZ(id_pz_ppz);
CREATE INDEX IX_POZYCJE_PZ_ID_CZE_PPZ ON POZYCJE_PZ(id_cze_ppz);
-- The row key of the movements list (KLUCZ_POZ of qPpzPwz): its pages, and its rows read by
-- their keys in an order no other index gives.
CREATE INDEX IX_POZYCJE_PZ_KLUCZ_POZ ON POZYCJE_PZ(ID_PPZ * 2);

-- Issue items: each one draws its quantity from exactly one receipt item.
CREATE TABLE POZYCJE_WZ (
    ID_PWZ INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_WZ_PWZ INTEGER,
    -- A part that was issued cannot be deleted.
    ID_CZE_PWZ INTEGER REFERENCES CZESCI(ID_CZE),
    CZE_KOD_PWZ TEXT(255) COLLATE POLISH_NOCASE,
    CZE_NAZWA_PWZ TEXT(255) COLLATE POLISH_NOCASE,
    SZTUK_PWZ REAL,
    -- The receipt item drawn from; a receipt whose items were drawn from cannot be deleted.
    ID_PPZ_PWZ INTEGER REFERENCES POZYCJE_PZ(ID_PPZ),
    SERIA_PWZ TEXT(50) COLLATE POLISH_NOCASE,
    -- Machine, repair or inspection, reservation: 0 stands for none, so no foreign keys.
    ID_MAS_PWZ INTEGER DEFAULT 0,
    -- 'N' repair, 'P' inspection, '' neither.
    TYP_NAP_PWZ TEXT(1) COLLATE POLISH_NOCASE,
    ID_NAPPRZ_PWZ INTEGER DEFAULT 0,
    ID_REZ_PWZ INTEGER DEFAULT 0,
    -- Counts into the part cost of the repair or inspection. The issue of a reservation
    -- writes no value, and its items must count.
    DOLICZ BOOLEAN NOT NULL DEFAULT -1,
    -- Older column, not written.
    cze_stan_pwz REAL
);
-- A document's items with what its value sums read (the lot drawn from, the quantity), so
-- that the issues list sums each document's items without reading their rows.
CREATE INDEX IX_POZYCJE_WZ_ID_WZ_PWZ ON POZYCJE_WZ(ID_WZ_PWZ, ID_PPZ_PWZ, SZTUK_PWZ);
CREATE INDEX IX_POZYCJE_WZ_ID_CZE_PWZ ON POZYCJE_WZ(ID_CZE_PWZ);
-- Covers what the stock statements read of the items drawn from a lot (document, quantity).
CREATE INDEX IX_POZYCJE_WZ_ID_PPZ_PWZ ON POZYCJE_WZ(ID_PPZ_PWZ, ID_WZ_PWZ, SZTUK_PWZ);
CREATE INDEX IX_POZYCJE_WZ_ID_MAS_PWZ ON POZYCJE_WZ(ID_MAS_PWZ);
CREATE INDEX IX_POZYCJE_WZ_ID_NAPPRZ_PWZ ON POZYCJE_WZ(ID_NAPPRZ_PWZ, TYP_NAP_PWZ);
CREATE INDEX IX_POZYCJE_WZ_ID_REZ_PWZ ON POZYCJE_WZ(ID_REZ_PWZ);
CREATE INDEX IX_POZYCJE_WZ_KLUCZ_POZ ON POZYCJE_WZ(ID_PWZ * 2 + 1);

-- Part reservations of repairs ('N') and inspections ('P').
CREATE TABLE REZERWACJE (
    ID_REZ INTEGER PRIMARY KEY AUTOINCREMENT,
    TYP_REZ TEXT(3) COLLATE POLISH_NOCASE,
    -- Repair or inspection by TYP_REZ: no foreign key.
    ID_NAPPRZ_REZ INTEGER,
    -- A part that is reserved cannot be deleted.
    ID_CZE_REZ INTEGER REFERENCES CZESCI(ID_CZE),
    -- A warehouse with reservations cannot be deleted.
    ID_MGZ_REZ INTEGER REFERENCES MAGAZYNY(ID_MGZ),
    SZTUK_REZ REAL,
    CENA_JED_REZ REAL,
    -- 'TAK' issued, 'NIE' waiting (text, not a yes/no flag).
    WYDANE_REZ TEXT(255) COLLATE POLISH_NOCASE,
    -- Employee the parts are for; no foreign key (deleting an employee leaves reservations).
    ID_OS_REZ INTEGER,
    -- Issue document that issued it, NULL while not issued. No foreign key: the document is
    -- deleted before its reservations.
    ID_WZ_REZ INTEGER,
    -- 0 reserved in advance, 1 entered as issued. Writers that leave it out mean 0.
    ZRODLO_REZ INTEGER DEFAULT 0,
    -- Older column, read by saved queries only.
    id_poz_wz_rez INTEGER
);
CREATE INDEX IX_REZERWACJE_ID_NAPPRZ_REZ ON REZERWACJE(ID_NAPPRZ_REZ, TYP_REZ);
CREATE INDEX IX_REZERWACJE_ID_CZE_REZ ON REZERWACJE(ID_CZE_REZ, ID_MGZ_REZ);
CREATE INDEX IX_REZERWACJE_ID_MGZ_REZ ON REZERWACJE(ID_MGZ_REZ);
CREATE INDEX IX_REZERWACJE_ID_WZ_REZ ON REZERWACJE(ID_WZ_REZ);

-- Stock per part and warehouse, kept by the triggers below so that the stock lists read it
-- instead of summing every lot of every part for every row. STAN is what the part's receipt
-- items of the warehouse still hold after the issue items drawn from them (the sum of
-- qPozPzPozostalo.pozostalo), ZAREZERWOWANO what its reservations there hold that are not
-- yet issued ('NIE'). A receipt or reservation without a warehouse counts under ID_MGZ 0,
-- which only the part's totals see. Every write of a receipt item, receipt, issue item or
-- reservation computes the cells it touches again from their rows (TR_STANY_MAGAZYNOWE_INS),
-- so whoever writes needs no care and no rounding error gathers. No primary key on purpose:
-- the change journal leaves the table out, and undoing a change runs the triggers again. A
-- conflict clause would be overridden by the writing statement's, hence a cell is deleted
-- before it is inserted again. A database that gains the table is filled once from its rows.
CREATE TABLE STANY_MAGAZYNOWE (
    ID_CZE INTEGER NOT NULL,
    ID_MGZ INTEGER NOT NULL,
    STAN REAL NOT NULL DEFAULT 0,
    ZAREZERWOWANO REAL NOT NULL DEFAULT 0
);
INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ, STAN, ZAREZERWOWANO)
SELECT k.ID_CZE, k.ID_MGZ, coalesce(sum(k.STAN), 0), coalesce(sum(k.ZAREZERWOWANO), 0)
FROM (
    SELECT ppz.id_cze_ppz AS ID_CZE, coalesce(pz.id_mgz_pz, 0) AS ID_MGZ,
           coalesce(ppz.sztuk_ppz, 0)
             - (SELECT coalesce(sum(pwz.SZTUK_PWZ), 0) FROM POZYCJE_WZ pwz
                 WHERE pwz.ID_PPZ_PWZ = ppz.ID_PPZ) AS STAN,
           NULL AS ZAREZERWOWANO
    FROM POZYCJE_PZ ppz
    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
    WHERE ppz.id_cze_ppz IS NOT NULL
    UNION ALL
    SELECT r.ID_CZE_REZ, coalesce(r.ID_MGZ_REZ, 0), NULL, r.SZTUK_REZ
    FROM REZERWACJE r
    WHERE r.ID_CZE_REZ IS NOT NULL AND r.WYDANE_REZ = 'NIE'
) k
GROUP BY k.ID_CZE, k.ID_MGZ;
CREATE UNIQUE INDEX UX_STANY_MAGAZYNOWE ON STANY_MAGAZYNOWE(ID_CZE, ID_MGZ);

-- Stock and reserved quantity of a part over all warehouses: the sums of its cells in
-- STANY_MAGAZYNOWE, made again with every cell (TR_STANY_MAGAZYNOWE_INS), so that the part
-- lists read one row instead of summing the cells for every column that shows them.
CREATE TABLE STANY_CZESCI (
    ID_CZE INTEGER NOT NULL,
    STAN REAL NOT NULL DEFAULT 0,
    ZAREZERWOWANO REAL NOT NULL DEFAULT 0
);
INSERT INTO STANY_CZESCI (ID_CZE, STAN, ZAREZERWOWANO)
SELECT ID_CZE, sum(STAN), sum(ZAREZERWOWANO) FROM STANY_MAGAZYNOWE GROUP BY ID_CZE;
CREATE UNIQUE INDEX UX_STANY_CZESCI ON STANY_CZESCI(ID_CZE);

-- A cell inserted (without its figures) gets them from the rows, and its part's totals
-- follow. A cell is deleted only to be inserted again, and kept only while rows feed it (the
-- part's receipt items in a receipt of the warehouse, or its reservations there not yet
-- issued), as the fill above makes them: the last item or reservation gone (a receipt
-- deleted, a document's undo taking a new part with its receipt) takes the cell with it, and
-- the part's totals row with its last cell; the lists read a missing one as 0.
CREATE TRIGGER TR_STANY_MAGAZYNOWE_INS AFTER INSERT ON STANY_MAGAZYNOWE
BEGIN
    UPDATE STANY_MAGAZYNOWE
    SET STAN = (SELECT coalesce(sum(coalesce(ppz.sztuk_ppz, 0)
                                    - (SELECT coalesce(sum(pwz.SZTUK_PWZ), 0) FROM POZYCJE_WZ pwz
                                        WHERE pwz.ID_PPZ_PWZ = ppz.ID_PPZ)), 0)
                  FROM POZYCJE_PZ ppz
                  INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
                 WHERE ppz.id_cze_ppz = NEW.ID_CZE AND coalesce(pz.id_mgz_pz, 0) = NEW.ID_MGZ),
        ZAREZERWOWANO = (SELECT coalesce(sum(r.SZTUK_REZ), 0) FROM REZERWACJE r
                          WHERE r.ID_CZE_REZ = NEW.ID_CZE AND coalesce(r.ID_MGZ_REZ, 0) = NEW.ID_MGZ
                            AND r.WYDANE_REZ = 'NIE')
    WHERE rowid = NEW.rowid;
    DELETE FROM STANY_MAGAZYNOWE WHERE rowid = NEW.rowid
       AND NOT EXISTS (SELECT 1 FROM POZYCJE_PZ ppz INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
                        WHERE ppz.id_cze_ppz = NEW.ID_CZE
                          AND coalesce(pz.id_mgz_pz, 0) = NEW.ID_MGZ)
       AND NOT EXISTS (SELECT 1 FROM REZERWACJE r
                        WHERE r.ID_CZE_REZ = NEW.ID_CZE AND coalesce(r.ID_MGZ_REZ, 0) = NEW.ID_MGZ
                          AND r.WYDANE_REZ = 'NIE');
    DELETE FROM STANY_CZESCI WHERE ID_CZE = NEW.ID_CZE;
    INSERT INTO STANY_CZESCI (ID_CZE, STAN, ZAREZERWOWANO)
    SELECT NEW.ID_CZE, coalesce(sum(STAN), 0), coalesce(sum(ZAREZERWOWANO), 0)
    FROM STANY_MAGAZYNOWE WHERE ID_CZE = NEW.ID_CZE
    HAVING count(*) > 0;
END;

-- Receipt items: the cell of the item's part in its receipt's warehouse, before and after.
CREATE TRIGGER TR_POZYCJE_PZ_STAN_INS AFTER INSERT ON POZYCJE_PZ
WHEN NEW.id_cze_ppz IS NOT NULL
BEGIN
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_CZE = NEW.id_cze_ppz
       AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM PZ pz WHERE pz.ID_PZ = NEW.id_pz_ppz);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT NEW.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM PZ pz WHERE pz.ID_PZ = NEW.id_pz_ppz;
END;
CREATE TRIGGER TR_POZYCJE_PZ_STAN_DEL AFTER DELETE ON POZYCJE_PZ
WHEN OLD.id_cze_ppz IS NOT NULL
BEGIN
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_CZE = OLD.id_cze_ppz
       AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM PZ pz WHERE pz.ID_PZ = OLD.id_pz_ppz);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT OLD.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM PZ pz WHERE pz.ID_PZ = OLD.id_pz_ppz;
END;
CREATE TRIGGER TR_POZYCJE_PZ_STAN_UPD AFTER UPDATE OF ID_PPZ, id_pz_ppz, id_cze_ppz, sztuk_ppz
ON POZYCJE_PZ
WHEN NEW.ID_PPZ IS NOT OLD.ID_PPZ OR NEW.id_pz_ppz IS NOT OLD.id_pz_ppz
  OR NEW.id_cze_ppz IS NOT OLD.id_cze_ppz OR NEW.sztuk_ppz IS NOT OLD.sztuk_ppz
BEGIN
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_CZE = OLD.id_cze_ppz
       AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM PZ pz WHERE pz.ID_PZ = OLD.id_pz_ppz);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT OLD.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM PZ pz
    WHERE pz.ID_PZ = OLD.id_pz_ppz AND OLD.id_cze_ppz IS NOT NULL;
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_CZE = NEW.id_cze_ppz
       AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM PZ pz WHERE pz.ID_PZ = NEW.id_pz_ppz);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT NEW.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM PZ pz
    WHERE pz.ID_PZ = NEW.id_pz_ppz AND NEW.id_cze_ppz IS NOT NULL;
END;

-- Receipts: the cells of their items' parts in the receipt's warehouse, before and after.
CREATE TRIGGER TR_PZ_STAN_INS AFTER INSERT ON PZ
WHEN EXISTS (SELECT 1 FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = NEW.ID_PZ)
BEGIN
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_MGZ = coalesce(NEW.id_mgz_pz, 0)
       AND ID_CZE IN (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = NEW.ID_PZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT DISTINCT ppz.id_cze_ppz, coalesce(NEW.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    WHERE ppz.id_pz_ppz = NEW.ID_PZ AND ppz.id_cze_ppz IS NOT NULL;
END;
CREATE TRIGGER TR_PZ_STAN_DEL AFTER DELETE ON PZ
WHEN EXISTS (SELECT 1 FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = OLD.ID_PZ)
BEGIN
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_MGZ = coalesce(OLD.id_mgz_pz, 0)
       AND ID_CZE IN (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = OLD.ID_PZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT DISTINCT ppz.id_cze_ppz, coalesce(OLD.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    WHERE ppz.id_pz_ppz = OLD.ID_PZ AND ppz.id_cze_ppz IS NOT NULL;
END;
CREATE TRIGGER TR_PZ_STAN_UPD AFTER UPDATE OF ID_PZ, id_mgz_pz ON PZ
WHEN NEW.ID_PZ IS NOT OLD.ID_PZ OR NEW.id_mgz_pz IS NOT OLD.id_mgz_pz
BEGIN
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_MGZ = coalesce(OLD.id_mgz_pz, 0)
       AND ID_CZE IN (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = OLD.ID_PZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT DISTINCT ppz.id_cze_ppz, coalesce(OLD.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    WHERE ppz.id_pz_ppz = OLD.ID_PZ AND ppz.id_cze_ppz IS NOT NULL;
    DELETE FROM STANY_MAGAZYNOWE WHERE ID_MGZ = coalesce(NEW.id_mgz_pz, 0)
       AND ID_CZE IN (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = NEW.ID_PZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT DISTINCT ppz.id_cze_ppz, coalesce(NEW.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    WHERE ppz.id_pz_ppz = NEW.ID_PZ AND ppz.id_cze_ppz IS NOT NULL;
END;

-- Issue items: the cell of the lot they draw from, before and after. (Scalar subqueries
-- rather than IN lists: an IN list builds a temporary table, a file, on every write.)
CREATE TRIGGER TR_POZYCJE_WZ_STAN_INS AFTER INSERT ON POZYCJE_WZ
WHEN NEW.ID_PPZ_PWZ IS NOT NULL
BEGIN
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ_PWZ)
      AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
                    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ_PWZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT ppz.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
    WHERE ppz.ID_PPZ = NEW.ID_PPZ_PWZ AND ppz.id_cze_ppz IS NOT NULL;
END;
CREATE TRIGGER TR_POZYCJE_WZ_STAN_DEL AFTER DELETE ON POZYCJE_WZ
WHEN OLD.ID_PPZ_PWZ IS NOT NULL
BEGIN
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.ID_PPZ = OLD.ID_PPZ_PWZ)
      AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
                    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz WHERE ppz.ID_PPZ = OLD.ID_PPZ_PWZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT ppz.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
    WHERE ppz.ID_PPZ = OLD.ID_PPZ_PWZ AND ppz.id_cze_ppz IS NOT NULL;
END;
CREATE TRIGGER TR_POZYCJE_WZ_STAN_UPD AFTER UPDATE OF ID_PPZ_PWZ, SZTUK_PWZ ON POZYCJE_WZ
WHEN NEW.ID_PPZ_PWZ IS NOT OLD.ID_PPZ_PWZ OR NEW.SZTUK_PWZ IS NOT OLD.SZTUK_PWZ
BEGIN
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.ID_PPZ = OLD.ID_PPZ_PWZ)
      AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
                    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz WHERE ppz.ID_PPZ = OLD.ID_PPZ_PWZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT ppz.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
    WHERE ppz.ID_PPZ = OLD.ID_PPZ_PWZ AND ppz.id_cze_ppz IS NOT NULL;
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ_PWZ)
      AND ID_MGZ = (SELECT coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
                    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ_PWZ);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT ppz.id_cze_ppz, coalesce(pz.id_mgz_pz, 0) FROM POZYCJE_PZ ppz
    INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
    WHERE ppz.ID_PPZ = NEW.ID_PPZ_PWZ AND ppz.id_cze_ppz IS NOT NULL;
END;

-- Reservations: the cell of the reserved part in the reservation's warehouse, before and
-- after.
CREATE TRIGGER TR_REZERWACJE_STAN_INS AFTER INSERT ON REZERWACJE
WHEN NEW.ID_CZE_REZ IS NOT NULL
BEGIN
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = NEW.ID_CZE_REZ AND ID_MGZ = coalesce(NEW.ID_MGZ_REZ, 0);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    VALUES (NEW.ID_CZE_REZ, coalesce(NEW.ID_MGZ_REZ, 0));
END;
CREATE TRIGGER TR_REZERWACJE_STAN_DEL AFTER DELETE ON REZERWACJE
WHEN OLD.ID_CZE_REZ IS NOT NULL
BEGIN
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = OLD.ID_CZE_REZ AND ID_MGZ = coalesce(OLD.ID_MGZ_REZ, 0);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    VALUES (OLD.ID_CZE_REZ, coalesce(OLD.ID_MGZ_REZ, 0));
END;
CREATE TRIGGER TR_REZERWACJE_STAN_UPD
AFTER UPDATE OF ID_CZE_REZ, ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ ON REZERWACJE
WHEN NEW.ID_CZE_REZ IS NOT OLD.ID_CZE_REZ OR NEW.ID_MGZ_REZ IS NOT OLD.ID_MGZ_REZ
  OR NEW.SZTUK_REZ IS NOT OLD.SZTUK_REZ OR NEW.WYDANE_REZ IS NOT OLD.WYDANE_REZ
BEGIN
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = OLD.ID_CZE_REZ AND ID_MGZ = coalesce(OLD.ID_MGZ_REZ, 0);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT OLD.ID_CZE_REZ, coalesce(OLD.ID_MGZ_REZ, 0) WHERE OLD.ID_CZE_REZ IS NOT NULL;
    DELETE FROM STANY_MAGAZYNOWE
    WHERE ID_CZE = NEW.ID_CZE_REZ AND ID_MGZ = coalesce(NEW.ID_MGZ_REZ, 0);
    INSERT INTO STANY_MAGAZYNOWE (ID_CZE, ID_MGZ)
    SELECT NEW.ID_CZE_REZ, coalesce(NEW.ID_MGZ_REZ, 0) WHERE NEW.ID_CZE_REZ IS NOT NULL;
END;

-- What is left of each lot (receipt item) now, with what the stock value on a day reads of
-- it: part, receiving warehouse, receipt date and net price. The lot's issue items count when
-- their document is dated; a lot without a receipt has no row. The value on a day takes the
-- rows received up to the day and adds back only the issues dated after it. Kept like
-- STANY_MAGAZYNOWE: a row inserted with its lot id alone gets its figures from the rows
-- (TR_STANY_PARTII_INS), no primary key so that the change journal leaves it out, and a
-- database that gains the table, or whose triggers for it had to be made again, is filled
-- from its rows.
CREATE TABLE STANY_PARTII (
    ID_PPZ INTEGER NOT NULL,
    ID_CZE INTEGER,
    ID_MGZ INTEGER,
    DATA_PZ DATETIME,
    CENA REAL,
    POZOSTALO REAL
);
INSERT INTO STANY_PARTII (ID_PPZ, ID_CZE, ID_MGZ, DATA_PZ, CENA, POZOSTALO)
SELECT ppz.ID_PPZ, ppz.id_cze_ppz, pz.id_mgz_pz, pz.data_pz, ppz.cena_netto_ppz,
       ppz.sztuk_ppz - (SELECT coalesce(sum(pwz.SZTUK_PWZ), 0) FROM POZYCJE_WZ pwz
                        INNER JOIN WZ wz ON wz.ID_WZ = pwz.ID_WZ_PWZ
                        WHERE pwz.ID_PPZ_PWZ = ppz.ID_PPZ AND wz.DATA_WZ IS NOT NULL)
FROM POZYCJE_PZ ppz
INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz;
CREATE UNIQUE INDEX UX_STANY_PARTII ON STANY_PARTII(ID_PPZ);
-- In the order of the value's grouping, covering what it reads.
CREATE INDEX IX_STANY_PARTII_CZE_MGZ ON STANY_PARTII(ID_CZE, ID_MGZ, DATA_PZ, POZOSTALO, CENA);

CREATE TRIGGER TR_STANY_PARTII_INS AFTER INSERT ON STANY_PARTII
BEGIN
    UPDATE STANY_PARTII
    SET ID_CZE = (SELECT ppz.id_cze_ppz FROM POZYCJE_PZ ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ),
        ID_MGZ = (SELECT pz.id_mgz_pz FROM POZYCJE_PZ ppz
                  INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ),
        DATA_PZ = (SELECT pz.data_pz FROM POZYCJE_PZ ppz
                   INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ),
        CENA = (SELECT ppz.cena_netto_ppz FROM POZYCJE_PZ ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ),
        POZOSTALO = (SELECT ppz.sztuk_ppz
                            - (SELECT coalesce(sum(pwz.SZTUK_PWZ), 0) FROM POZYCJE_WZ pwz
                               INNER JOIN WZ wz ON wz.ID_WZ = pwz.ID_WZ_PWZ
                               WHERE pwz.ID_PPZ_PWZ = ppz.ID_PPZ AND wz.DATA_WZ IS NOT NULL)
                     FROM POZYCJE_PZ ppz WHERE ppz.ID_PPZ = NEW.ID_PPZ)
    WHERE rowid = NEW.rowid;
    DELETE FROM STANY_PARTII WHERE rowid = NEW.rowid
       AND NOT EXISTS (SELECT 1 FROM POZYCJE_PZ ppz INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz
                        WHERE ppz.ID_PPZ = NEW.ID_PPZ);
END;

-- Receipt items: their own row, before and after.
CREATE TRIGGER TR_POZYCJE_PZ_PARTIE_INS AFTER INSERT ON POZYCJE_PZ
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ = NEW.ID_PPZ;
    INSERT INTO STANY_PARTII (ID_PPZ) VALUES (NEW.ID_PPZ);
END;
CREATE TRIGGER TR_POZYCJE_PZ_PARTIE_DEL AFTER DELETE ON POZYCJE_PZ
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ = OLD.ID_PPZ;
END;
CREATE TRIGGER TR_POZYCJE_PZ_PARTIE_UPD
AFTER UPDATE OF ID_PPZ, id_pz_ppz, id_cze_ppz, sztuk_ppz, cena_netto_ppz ON POZYCJE_PZ
WHEN NEW.ID_PPZ IS NOT OLD.ID_PPZ OR NEW.id_pz_ppz IS NOT OLD.id_pz_ppz
  OR NEW.id_cze_ppz IS NOT OLD.id_cze_ppz OR NEW.sztuk_ppz IS NOT OLD.sztuk_ppz
  OR NEW.cena_netto_ppz IS NOT OLD.cena_netto_ppz
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ = OLD.ID_PPZ;
    DELETE FROM STANY_PARTII WHERE ID_PPZ = NEW.ID_PPZ;
    INSERT INTO STANY_PARTII (ID_PPZ) VALUES (NEW.ID_PPZ);
END;

-- Receipts: the rows of their items, before and after.
CREATE TRIGGER TR_PZ_PARTIE_INS AFTER INSERT ON PZ
WHEN EXISTS (SELECT 1 FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = NEW.ID_PZ)
BEGIN
    DELETE FROM STANY_PARTII
    WHERE ID_PPZ IN (SELECT ppz.ID_PPZ FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = NEW.ID_PZ);
    INSERT INTO STANY_PARTII (ID_PPZ)
    SELECT ppz.ID_PPZ FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = NEW.ID_PZ;
END;
CREATE TRIGGER TR_PZ_PARTIE_DEL AFTER DELETE ON PZ
WHEN EXISTS (SELECT 1 FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = OLD.ID_PZ)
BEGIN
    DELETE FROM STANY_PARTII
    WHERE ID_PPZ IN (SELECT ppz.ID_PPZ FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = OLD.ID_PZ);
END;
CREATE TRIGGER TR_PZ_PARTIE_UPD AFTER UPDATE OF ID_PZ, id_mgz_pz, data_pz ON PZ
WHEN NEW.ID_PZ IS NOT OLD.ID_PZ OR NEW.id_mgz_pz IS NOT OLD.id_mgz_pz
  OR NEW.data_pz IS NOT OLD.data_pz
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ IN (SELECT ppz.ID_PPZ FROM POZYCJE_PZ ppz
                                               WHERE ppz.id_pz_ppz IN (OLD.ID_PZ, NEW.ID_PZ));
    INSERT INTO STANY_PARTII (ID_PPZ)
    SELECT ppz.ID_PPZ FROM POZYCJE_PZ ppz WHERE ppz.id_pz_ppz = NEW.ID_PZ;
END;

-- Issue items: the row of the lot they draw from, before and after.
CREATE TRIGGER TR_POZYCJE_WZ_PARTIE_INS AFTER INSERT ON POZYCJE_WZ
WHEN NEW.ID_PPZ_PWZ IS NOT NULL
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ = NEW.ID_PPZ_PWZ;
    INSERT INTO STANY_PARTII (ID_PPZ) VALUES (NEW.ID_PPZ_PWZ);
END;
CREATE TRIGGER TR_POZYCJE_WZ_PARTIE_DEL AFTER DELETE ON POZYCJE_WZ
WHEN OLD.ID_PPZ_PWZ IS NOT NULL
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ = OLD.ID_PPZ_PWZ;
    INSERT INTO STANY_PARTII (ID_PPZ) VALUES (OLD.ID_PPZ_PWZ);
END;
CREATE TRIGGER TR_POZYCJE_WZ_PARTIE_UPD
AFTER UPDATE OF ID_PPZ_PWZ, SZTUK_PWZ, ID_WZ_PWZ ON POZYCJE_WZ
WHEN NEW.ID_PPZ_PWZ IS NOT OLD.ID_PPZ_PWZ OR NEW.SZTUK_PWZ IS NOT OLD.SZTUK_PWZ
  OR NEW.ID_WZ_PWZ IS NOT OLD.ID_WZ_PWZ
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ = OLD.ID_PPZ_PWZ;
    INSERT INTO STANY_PARTII (ID_PPZ) SELECT OLD.ID_PPZ_PWZ WHERE OLD.ID_PPZ_PWZ IS NOT NULL;
    DELETE FROM STANY_PARTII WHERE ID_PPZ = NEW.ID_PPZ_PWZ;
    INSERT INTO STANY_PARTII (ID_PPZ) SELECT NEW.ID_PPZ_PWZ WHERE NEW.ID_PPZ_PWZ IS NOT NULL;
END;

-- Issue documents: the rows of the lots their items draw from, when the document comes or
-- goes dated or its key changes (only a dated document's items count).
CREATE TRIGGER TR_WZ_PARTIE_INS AFTER INSERT ON WZ
WHEN NEW.DATA_WZ IS NOT NULL
 AND EXISTS (SELECT 1 FROM POZYCJE_WZ pwz WHERE pwz.ID_WZ_PWZ = NEW.ID_WZ)
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ IN (SELECT pwz.ID_PPZ_PWZ FROM POZYCJE_WZ pwz
                                               WHERE pwz.ID_WZ_PWZ = NEW.ID_WZ);
    INSERT INTO STANY_PARTII (ID_PPZ)
    SELECT DISTINCT pwz.ID_PPZ_PWZ FROM POZYCJE_WZ pwz
    WHERE pwz.ID_WZ_PWZ = NEW.ID_WZ AND pwz.ID_PPZ_PWZ IS NOT NULL;
END;
CREATE TRIGGER TR_WZ_PARTIE_DEL AFTER DELETE ON WZ
WHEN OLD.DATA_WZ IS NOT NULL
 AND EXISTS (SELECT 1 FROM POZYCJE_WZ pwz WHERE pwz.ID_WZ_PWZ = OLD.ID_WZ)
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ IN (SELECT pwz.ID_PPZ_PWZ FROM POZYCJE_WZ pwz
                                               WHERE pwz.ID_WZ_PWZ = OLD.ID_WZ);
    INSERT INTO STANY_PARTII (ID_PPZ)
    SELECT DISTINCT pwz.ID_PPZ_PWZ FROM POZYCJE_WZ pwz
    WHERE pwz.ID_WZ_PWZ = OLD.ID_WZ AND pwz.ID_PPZ_PWZ IS NOT NULL;
END;
CREATE TRIGGER TR_WZ_PARTIE_UPD AFTER UPDATE OF ID_WZ, DATA_WZ ON WZ
WHEN NEW.ID_WZ IS NOT OLD.ID_WZ OR (NEW.DATA_WZ IS NULL) <> (OLD.DATA_WZ IS NULL)
BEGIN
    DELETE FROM STANY_PARTII WHERE ID_PPZ IN (SELECT pwz.ID_PPZ_PWZ FROM POZYCJE_WZ pwz
                                               WHERE pwz.ID_WZ_PWZ IN (OLD.ID_WZ, NEW.ID_WZ));
    INSERT INTO STANY_PARTII (ID_PPZ)
    SELECT DISTINCT pwz.ID_PPZ_PWZ FROM POZYCJE_WZ pwz
    WHERE pwz.ID_WZ_PWZ IN (OLD.ID_WZ, NEW.ID_WZ) AND pwz.ID_PPZ_PWZ IS NOT NULL;
END;

-- The lots of each part and receiving warehouse summed: what the dated lots (STANY_PARTII
-- rows with a receipt date) hold now, its value at their prices, and their first and last
-- receipt dates. The stock value on a day reads one row per part and warehouse here and
-- sums the lots again only where some were received after the day. Kept like STANY_PARTII,
-- by the triggers on it below, which sum the row's lots again in the order of its covering
-- index (so the sums are those of summing the lots in the value statement); no primary key.
CREATE TABLE WARTOSCI_MAGAZYNOWE (
    ID_CZE INTEGER,
    ID_MGZ INTEGER NOT NULL,
    PIERWSZA_PZ DATETIME,
    OSTATNIA_PZ DATETIME,
    POZOSTALO REAL,
    WARTOSC REAL
);
INSERT INTO WARTOSCI_MAGAZYNOWE (ID_CZE, ID_MGZ, PIERWSZA_PZ, OSTATNIA_PZ, POZOSTALO, WARTOSC)
SELECT ID_CZE, ID_MGZ, min(DATA_PZ), max(DATA_PZ), sum(POZOSTALO), sum(POZOSTALO * CENA)
FROM STANY_PARTII WHERE ID_MGZ IS NOT NULL AND DATA_PZ IS NOT NULL GROUP BY ID_CZE, ID_MGZ;
CREATE UNIQUE INDEX UX_WARTOSCI_MAGAZYNOWE ON WARTOSCI_MAGAZYNOWE(ID_CZE, ID_MGZ);

-- A lot's row gone or changed: the sums of its part and warehouse before and after.
CREATE TRIGGER TR_STANY_PARTII_WARTOSCI_DEL AFTER DELETE ON STANY_PARTII
WHEN OLD.ID_MGZ IS NOT NULL
BEGIN
    DELETE FROM WARTOSCI_MAGAZYNOWE WHERE ID_CZE IS OLD.ID_CZE AND ID_MGZ = OLD.ID_MGZ;
    INSERT INTO WARTOSCI_MAGAZYNOWE (ID_CZE, ID_MGZ, PIERWSZA_PZ, OSTATNIA_PZ, POZOSTALO,
                                     WARTOSC)
    SELECT OLD.ID_CZE, OLD.ID_MGZ, min(DATA_PZ), max(DATA_PZ), sum(POZOSTALO),
           sum(POZOSTALO * CENA)
    FROM STANY_PARTII WHERE ID_CZE IS OLD.ID_CZE AND ID_MGZ = OLD.ID_MGZ AND DATA_PZ IS NOT NULL
    HAVING count(*) > 0;
END;
CREATE TRIGGER TR_STANY_PARTII_WARTOSCI_UPD AFTER UPDATE ON STANY_PARTII
BEGIN
    DELETE FROM WARTOSCI_MAGAZYNOWE
    WHERE OLD.ID_MGZ IS NOT NULL AND ID_CZE IS OLD.ID_CZE AND ID_MGZ = OLD.ID_MGZ;
    INSERT INTO WARTOSCI_MAGAZYNOWE (ID_CZE, ID_MGZ, PIERWSZA_PZ, OSTATNIA_PZ, POZOSTALO,
                                     WARTOSC)
    SELECT OLD.ID_CZE, OLD.ID_MGZ, min(DATA_PZ), max(DATA_PZ), sum(POZOSTALO),
           sum(POZOSTALO * CENA)
    FROM STANY_PARTII WHERE ID_CZE IS OLD.ID_CZE AND ID_MGZ = OLD.ID_MGZ AND DATA_PZ IS NOT NULL
    HAVING count(*) > 0;
    DELETE FROM WARTOSCI_MAGAZYNOWE
    WHERE NEW.ID_MGZ IS NOT NULL AND NOT (NEW.ID_CZE IS OLD.ID_CZE AND NEW.ID_MGZ IS OLD.ID_MGZ)
      AND ID_CZE IS NEW.ID_CZE AND ID_MGZ = NEW.ID_MGZ;
    INSERT INTO WARTOSCI_MAGAZYNOWE (ID_CZE, ID_MGZ, PIERWSZA_PZ, OSTATNIA_PZ, POZOSTALO,
                                     WARTOSC)
    SELECT NEW.ID_CZE, NEW.ID_MGZ, min(DATA_PZ), max(DATA_PZ), sum(POZOSTALO),
           sum(POZOSTALO * CENA)
    FROM STANY_PARTII WHERE ID_CZE IS NEW.ID_CZE AND ID_MGZ = NEW.ID_MGZ AND DATA_PZ IS NOT NULL
      AND NOT (NEW.ID_CZE IS OLD.ID_CZE AND NEW.ID_MGZ IS OLD.ID_MGZ)
    HAVING count(*) > 0;
END;

-- Kinds of purchase documents (read only): 1 request for quotation, 2 purchase order.
CREATE TABLE ZAMOWIENIA_TYP (
    ID_ZTP INTEGER PRIMARY KEY AUTOINCREMENT,
    TYP TEXT(50) COLLATE POLISH_NOCASE
);

-- Acceptance statuses of purchase documents, per acceptance level 1..3.
CREATE TABLE ZAMOWIENIA_STATUSY (
    ID_ZST INTEGER PRIMARY KEY AUTOINCREMENT,
    NUMER_ZST INTEGER,
    KOD_ZST TEXT(50) COLLATE POLISH_NOCASE,
    OPIS_ZST TEXT COLLATE POLISH_NOCASE
);

-- Purchase orders and requests for quotation. The key is written explicitly (max + 1).
-- The generator of orders from parts writes only part of the columns, hence the defaults.
CREATE TABLE ZAMOWIENIA (
    ID_ZAM INTEGER PRIMARY KEY AUTOINCREMENT,
    NUMER_ZAM TEXT(100) COLLATE POLISH_NOCASE,
    NUMER INTEGER,
    DATA_ZAM DATETIME,
    FK_ZTP_ZAM INTEGER DEFAULT 2,
    WYSTAWIL_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    DO_OFERY_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    TERMIN_DOSTAWY_ZAM DATETIME,
    -- Combo indexes: -1 nothing chosen, 0 blank item, then the items.
    NA_KOSZT_ZAM INTEGER DEFAULT 0,
    FORMA_PLATNOSCI_ZAM INTEGER DEFAULT 0,
    PLATNOSC_DNI_ZAM INTEGER DEFAULT 14,
    RABAT_ZAM REAL DEFAULT 0,
    -- No default: a stored empty currency stays empty.
    WALUTA_ZAM TEXT(10) COLLATE POLISH_NOCASE,
    CENA_NETTO_ZAM REAL,
    KWOTA_VAT_ZAM REAL,
    CENA_BRUTTO_ZAM REAL,
    STAWKA_VAT_ZAM TEXT(20) COLLATE POLISH_NOCASE,
    -- NULL while the order is open.
    DATA_REALIZACJI_ZAM DATETIME,
    UWAGI_ZAM TEXT COLLATE POLISH_NOCASE,
    DRUKUJ_UWAGI_ZAM BOOLEAN NOT NULL DEFAULT 0,
    DRUKUJ_AKCEPTACJE_ZAM BOOLEAN NOT NULL DEFAULT 0,
    -- Acceptance statuses; a status may be deleted while documents still name it, so no
    -- foreign keys.
    FK_ZST1 INTEGER,
    FK_ZST2 INTEGER,
    FK_ZST3 INTEGER,
    FK_PRA1 INTEGER,
    FK_PRA2 INTEGER,
    FK_PRA3 INTEGER,
    -- Supplier; 1 is the reserved "(brak)" contractor. A contractor named here cannot be deleted.
    ID_KNT_ZAM INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    DOSTAWCA_NAZWA_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    DOSTAWCA_ADRES_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    DOSTAWCA_NIP_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    DOSTAWCA_KRS_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    DOSTAWCA_SAD_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    DOSTAWCA_KAPITAL_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    DOSTAWCA_TEL_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    DOSTAWCA_FAX_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    DOSTAWCA_OSOBA_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    DOSTAWCA_KOD_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    FIRMA_NAZWA TEXT(255) COLLATE POLISH_NOCASE,
    FIRMA_ADR_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    FIRMA_MIASTO_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    FIRMA_NIP_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    FIRMA_KRS_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    FIRMA_SAD_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    FIRMA_KAPITAL_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    FIRMA_REGON_ZAM TEXT(50) COLLATE POLISH_NOCASE,
    ADRD_NAZWA_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    ADRD_ADRES_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    ADRD_MISATO_ZAM TEXT(255) COLLATE POLISH_NOCASE,
    -- Machine (NULL for none) and machine group (1 by default) the document is for.
    FK_MAS_ZAM INTEGER,
    FK_GRU_ZAM INTEGER DEFAULT 1
);
CREATE INDEX IX_ZAMOWIENIA_ID_KNT_ZAM ON ZAMOWIENIA(ID_KNT_ZAM);
CREATE INDEX IX_ZAMOWIENIA_FK_MAS_ZAM ON ZAMOWIENIA(FK_MAS_ZAM);
CREATE INDEX IX_ZAMOWIENIA_DATA_ZAM ON ZAMOWIENIA(DATA_ZAM);
-- The orders tab lists the documents by number.
CREATE INDEX IX_ZAMOWIENIA_NUMER_ZAM ON ZAMOWIENIA(NUMER_ZAM);

-- Items of purchase documents.
CREATE TABLE POZYCJE_ZAM (
    ID_POZ INTEGER PRIMARY KEY AUTOINCREMENT,
    id_zam_poz INTEGER,
    -- A part that is ordered cannot be deleted.
    id_cze_poz INTEGER REFERENCES CZESCI(ID_CZE),
    sztuk_poz REAL,
    cena_netto_poz REAL,
    kwota_vat_poz REAL,
    stawka_vat_poz TEXT(20) COLLATE POLISH_NOCASE,
    cena_brutto_poz REAL,
    cze_kod_poz TEXT(50) COLLATE POLISH_NOCASE,
    cze_nazwa_poz TEXT(255) COLLATE POLISH_NOCASE,
    cze_numer_kat_poz TEXT(50) COLLATE POLISH_NOCASE,
    cze_stan_poz REAL,
    pro_nazwa_poz TEXT(255) COLLATE POLISH_NOCASE,
    pro_adres_poz TEXT(255) COLLATE POLISH_NOCASE,
    pro_kod_poz TEXT(50) COLLATE POLISH_NOCASE
);
CREATE INDEX IX_POZYCJE_ZAM_ID_ZAM_POZ ON POZYCJE_ZAM(id_zam_poz);
CREATE INDEX IX_POZYCJE_ZAM_ID_CZE_POZ ON POZYCJE_ZAM(id_cze_poz);

-- Stock-takings of one warehouse.
CREATE TABLE INWENTARYZACJE (
    ID_INW INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA TEXT(255) COLLATE POLISH_NOCASE,
    DATA DATETIME,
    -- A warehouse with stock-takings cannot be deleted.
    FK_MGZ INTEGER REFERENCES MAGAZYNY(ID_MGZ),
    ZAKONCZONO BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_INWENTARYZACJE_FK_MGZ ON INWENTARYZACJE(FK_MGZ);

-- Items of a stock-taking: book and counted quantity of one part. The program deletes only
-- the header of a stock-taking; its items go with it.
CREATE TABLE INWENTARYZACJE_POZYCJE (
    ID_IWP INTEGER PRIMARY KEY AUTOINCREMENT,
    FK_INW INTEGER REFERENCES INWENTARYZACJE(ID_INW) ON DELETE CASCADE,
    FK_CZE INTEGER,
    ILOSC REAL,
    ILOSC_RZECZYWISTA REAL
);
CREATE INDEX IX_INWENTARYZACJE_POZYCJE_FK_INW ON INWENTARYZACJE_POZYCJE(FK_INW);
CREATE INDEX IX_INWENTARYZACJE_POZYCJE_FK_CZE ON INWENTARYZACJE_POZYCJE(FK_CZE);

-- Saved queries.

-- One row per receipt item: the quantity issued from it (WYDANO) and the quantity left
-- (pozostalo).
CREATE VIEW qPozPzPozostalo AS
SELECT
    ppz.ID_PPZ AS id_ppz,
    ppz.id_pz_ppz AS id_pz_ppz,
    ppz.id_cze_ppz AS id_cze_ppz,
    pz.id_mgz_pz AS id_mgz_pz,
    pz.data_pz AS data_pz,
    pz.typ_pz AS typ_pz,
    ppz.sztuk_ppz AS sztuk_ppz,
    ppz.jednostka_ppz AS jednostka_ppz,
    ppz.cena_netto_ppz AS cena_netto_ppz,
    ppz.seria_ppz AS seria_ppz,
    (SELECT coalesce(sum(pwz.SZTUK_PWZ), 0) FROM POZYCJE_WZ pwz
      WHERE pwz.ID_PPZ_PWZ = ppz.ID_PPZ) AS WYDANO,
    coalesce(ppz.sztuk_ppz, 0)
      - (SELECT coalesce(sum(pwz.SZTUK_PWZ), 0) FROM POZYCJE_WZ pwz
          WHERE pwz.ID_PPZ_PWZ = ppz.ID_PPZ) AS pozostalo
FROM POZYCJE_PZ ppz
INNER JOIN PZ pz ON pz.ID_PZ = ppz.id_pz_ppz;

-- One row per receipt item that has issue items: the quantity issued from it.
CREATE VIEW qWydanoPwz AS
SELECT
    pwz.ID_PPZ_PWZ AS id_ppz_pwz,
    sum(pwz.SZTUK_PWZ) AS WYDANO
FROM POZYCJE_WZ pwz
WHERE pwz.ID_PPZ_PWZ IS NOT NULL
GROUP BY pwz.ID_PPZ_PWZ;

-- Parts catalogue: one row per part with its type, producer (nazwa_knt, kod_knt, ...) and
-- supplier (dost_*) names. stan_cze and rez_cze are computed here over all warehouses (the
-- table's own columns of that name are no longer kept) from STANY_CZESCI: stock left on
-- receipt items, and the quantity reserved and not yet issued. The type and contractor
-- columns are looked up per row rather than joined, so that however small those tables are
-- the list is read in the order of a part index (no sort before the first row).
CREATE VIEW qListaCzesci AS
SELECT
    s.id_cze, s.nazwa_cze, s.kod_cze, s.kod_kreskowy, s.id_czt_cze, s.nr_kat_cze,
    s.jednostka_cze, s.stan_min_cze, s.link_cze, s.fk_knt, s.id_dosknt_cze, s.dod_cze1,
    s.dod_cze2, s.opis_cze, s.zamawiac_po, s.DATA_PRZEKROCZENIA, s.login_zm, s.data_zm,
    s.cena_jednostkowa, s.jest_cze, s.NAZWA_CZT,
    s.id_knt, s.kod_knt, s.nazwa_knt, s.adres_knt, s.nip_knt, s.email_knt, s.osoba_knt,
    s.dost_kod, s.dost_nazwa,
    s.stan AS stan_cze,
    s.zarezerwowano AS rez_cze,
    s.stan AS stan,
    s.zarezerwowano AS zarezerwowano,
    s.stan - s.zarezerwowano AS dostepnych
FROM (
    SELECT
        c.ID_CZE AS id_cze,
        c.NAZWA_CZE AS nazwa_cze,
        c.KOD_CZE AS kod_cze,
        c.KOD_KRESKOWY AS kod_kreskowy,
        c.ID_CZT_CZE AS id_czt_cze,
        c.NR_KAT_CZE AS nr_kat_cze,
        c.JEDNOSTKA_CZE AS jednostka_cze,
        c.STAN_MIN_CZE AS stan_min_cze,
        c.LINK_CZE AS link_cze,
        c.FK_KNT AS fk_knt,
        c.ID_DOSKNT_CZE AS id_dosknt_cze,
        c.DOD_CZE1 AS dod_cze1,
        c.DOD_CZE2 AS dod_cze2,
        c.OPIS_CZE AS opis_cze,
        c.ZAMAWIAC_PO AS zamawiac_po,
        c.DATA_PRZEKROCZENIA AS DATA_PRZEKROCZENIA,
        c.LOGIN_ZM AS login_zm,
        c.DATA_ZM AS data_zm,
        c.CENA_JEDNOSTKOWA AS cena_jednostkowa,
        c.jest_cze AS jest_cze,
        (SELECT czt.NAZWA_CZT FROM CZESCI_TYPY czt WHERE czt.ID_CZT = c.ID_CZT_CZE) AS NAZWA_CZT,
        (SELECT pro.ID_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS id_knt,
        (SELECT pro.KOD_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS kod_knt,
        (SELECT pro.NAZWA_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS nazwa_knt,
        (SELECT pro.ADRES_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS adres_knt,
        (SELECT pro.NIP_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS nip_knt,
        (SELECT pro.EMAIL_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS email_knt,
        (SELECT pro.OSOBA_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS osoba_knt,
        (SELECT dos.KOD_KNT FROM KONTRAHENCI dos WHERE dos.ID_KNT = c.ID_DOSKNT_CZE) AS dost_kod,
        (SELECT dos.NAZWA_KNT FROM KONTRAHENCI dos WHERE dos.ID_KNT = c.ID_DOSKNT_CZE)
            AS dost_nazwa,
        coalesce(sc.STAN, 0) AS stan,
        coalesce(sc.ZAREZERWOWANO, 0) AS zarezerwowano
    FROM CZESCI c
    LEFT JOIN STANY_CZESCI sc ON sc.ID_CZE = c.ID_CZE
) s;

-- Stock view: one row per part and warehouse (every part in every warehouse). stan is the
-- stock left on the receipt items of that warehouse, zarezerwowano what is reserved there and
-- not yet issued, dostepnych the difference; stan_cze and rez_cze repeat them for that
-- warehouse. STAN_GLOBALNY is the part's stock over all warehouses. The figures come from
-- STANY_MAGAZYNOWE and STANY_CZESCI; the type and contractors are looked up per row as in
-- qListaCzesci. Producer: kod_knt, nazwa_knt; supplier: dos_kod, dos_nazwa.
CREATE VIEW qMagazyn AS
SELECT
    s.id_cze, s.ID_MGZ, s.NAZWA_MGZ, s.OPIS_MGZ, s.AKTYWNY_MGZ, s.SYSTEMOWY,
    s.kod_cze, s.nazwa_cze, s.kod_kreskowy, s.nr_kat_cze, s.id_czt_cze,
    s.stan AS stan,
    s.zarezerwowano AS zarezerwowano,
    s.stan - s.zarezerwowano AS dostepnych,
    s.stan AS stan_cze,
    s.zarezerwowano AS rez_cze,
    CASE WHEN s.stan > 0 THEN -1 ELSE 0 END AS jest_w_mag,
    s.jednostka_cze, s.stan_min_cze, s.cena_jednostkowa, s.DATA_PRZEKROCZENIA,
    s.fk_knt, s.kod_knt, s.nazwa_knt, s.NAZWA_CZT, s.id_dosknt_cze, s.dos_kod, s.dos_nazwa,
    s.opis_cze, s.data_zm, s.login_zm, s.dod_cze1, s.dod_cze2, s.link_cze, s.jest_cze,
    s.zamawiac_po,
    s.STAN_GLOBALNY
FROM (
    SELECT
        c.ID_CZE AS id_cze,
        m.ID_MGZ AS ID_MGZ,
        m.NAZWA_MGZ AS NAZWA_MGZ,
        m.OPIS_MGZ AS OPIS_MGZ,
        m.AKTYWNY_MGZ AS AKTYWNY_MGZ,
        m.SYSTEMOWY AS SYSTEMOWY,
        c.KOD_CZE AS kod_cze,
        c.NAZWA_CZE AS nazwa_cze,
        c.KOD_KRESKOWY AS kod_kreskowy,
        c.NR_KAT_CZE AS nr_kat_cze,
        c.ID_CZT_CZE AS id_czt_cze,
        c.JEDNOSTKA_CZE AS jednostka_cze,
        c.STAN_MIN_CZE AS stan_min_cze,
        c.CENA_JEDNOSTKOWA AS cena_jednostkowa,
        c.DATA_PRZEKROCZENIA AS DATA_PRZEKROCZENIA,
        c.FK_KNT AS fk_knt,
        (SELECT pro.KOD_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS kod_knt,
        (SELECT pro.NAZWA_KNT FROM KONTRAHENCI pro WHERE pro.ID_KNT = c.FK_KNT) AS nazwa_knt,
        (SELECT czt.NAZWA_CZT FROM CZESCI_TYPY czt WHERE czt.ID_CZT = c.ID_CZT_CZE) AS NAZWA_CZT,
        c.ID_DOSKNT_CZE AS id_dosknt_cze,
        (SELECT dos.KOD_KNT FROM KONTRAHENCI dos WHERE dos.ID_KNT = c.ID_DOSKNT_CZE) AS dos_kod,
        (SELECT dos.NAZWA_KNT FROM KONTRAHENCI dos WHERE dos.ID_KNT = c.ID_DOSKNT_CZE)
            AS dos_nazwa,
        c.OPIS_CZE AS opis_cze,
        c.DATA_ZM AS data_zm,
        c.LOGIN_ZM AS login_zm,
        c.DOD_CZE1 AS dod_cze1,
        c.DOD_CZE2 AS dod_cze2,
        c.LINK_CZE AS link_cze,
        c.jest_cze AS jest_cze,
        c.ZAMAWIAC_PO AS zamawiac_po,
        coalesce(st.STAN, 0) AS stan,
        coalesce(st.ZAREZERWOWANO, 0) AS zarezerwowano,
        coalesce(sc.STAN, 0) AS STAN_GLOBALNY
    FROM CZESCI c, MAGAZYNY m
    LEFT JOIN STANY_MAGAZYNOWE st ON st.ID_CZE = c.ID_CZE AND st.ID_MGZ = m.ID_MGZ
    LEFT JOIN STANY_CZESCI sc ON sc.ID_CZE = c.ID_CZE
) s;

-- Stock view over all warehouses: one row per part, with the columns of qMagazyn. The
-- warehouse columns name no single warehouse (ID_MGZ 0).
CREATE VIEW qMagazynGr AS
SELECT
    l.id_cze AS id_cze,
    0 AS ID_MGZ,
    '(wszystkie)' AS NAZWA_MGZ,
    '' AS OPIS_MGZ,
    -1 AS AKTYWNY_MGZ,
    0 AS SYSTEMOWY,
    l.kod_cze AS kod_cze,
    l.nazwa_cze AS nazwa_cze,
    l.kod_kreskowy AS kod_kreskowy,
    l.nr_kat_cze AS nr_kat_cze,
    l.id_czt_cze AS id_czt_cze,
    l.stan AS stan,
    l.zarezerwowano AS zarezerwowano,
    l.dostepnych AS dostepnych,
    l.stan AS stan_cze,
    l.zarezerwowano AS rez_cze,
    CASE WHEN l.stan > 0 THEN -1 ELSE 0 END AS jest_w_mag,
    l.jednostka_cze AS jednostka_cze,
    l.stan_min_cze AS stan_min_cze,
    l.cena_jednostkowa AS cena_jednostkowa,
    l.DATA_PRZEKROCZENIA AS DATA_PRZEKROCZENIA,
    l.fk_knt AS fk_knt,
    l.kod_knt AS kod_knt,
    l.nazwa_knt AS nazwa_knt,
    l.NAZWA_CZT AS NAZWA_CZT,
    l.id_dosknt_cze AS id_dosknt_cze,
    l.dost_kod AS dos_kod,
    l.dost_nazwa AS dos_nazwa,
    l.opis_cze AS opis_cze,
    l.data_zm AS data_zm,
    l.login_zm AS login_zm,
    l.dod_cze1 AS dod_cze1,
    l.dod_cze2 AS dod_cze2,
    l.link_cze AS link_cze,
    l.jest_cze AS jest_cze,
    l.zamawiac_po AS zamawiac_po,
    l.stan AS STAN_GLOBALNY
FROM qListaCzesci l;

-- Parts per warehouse with stock, reserved and available quantities (pick list of parts in
-- stock); the same rows as qMagazyn.
CREATE VIEW qCzeMgzRezStany AS
SELECT
    id_cze, nazwa_cze, kod_cze, kod_kreskowy, nr_kat_cze, stan_cze, jest_cze, link_cze,
    stan_min_cze, jednostka_cze, rez_cze, DATA_PRZEKROCZENIA, fk_knt, ID_MGZ, NAZWA_MGZ,
    OPIS_MGZ, SYSTEMOWY, zarezerwowano, jest_w_mag, dostepnych, stan, dod_cze1, dod_cze2,
    AKTYWNY_MGZ AS aktywny_mgz
FROM qMagazyn;

-- Stock, reserved and available quantity per part (id_cze_ppz) and warehouse (id_mgz_pz).
CREATE VIEW qStanyMgzRez AS
SELECT
    id_cze AS id_cze_ppz,
    ID_MGZ AS id_mgz_pz,
    NAZWA_MGZ AS NAZWA_MGZ,
    stan AS STAN,
    zarezerwowano AS ZAREZERWOWANYCH,
    dostepnych AS DOSTEPNYCH
FROM qMagazyn;

-- Warehouses with the active flag as text.
CREATE VIEW qMagazyny AS
SELECT
    m.ID_MGZ AS ID_MGZ,
    m.NAZWA_MGZ AS NAZWA_MGZ,
    m.OPIS_MGZ AS OPIS_MGZ,
    m.SYSTEMOWY AS SYSTEMOWY,
    m.AKTYWNY_MGZ AS aktywny_mgz,
    CASE WHEN m.AKTYWNY_MGZ <> 0 THEN 'Aktywny' ELSE 'Nieaktywny' END AS aktywny_txt
FROM MAGAZYNY m;

-- Employees assigned to warehouses.
CREATE VIEW qPrc2Mgz AS
SELECT
    p2m.ID AS ID,
    p2m.FK_MGZ AS FK_MGZ,
    p2m.FK_PRC AS FK_PRC,
    pra.ID_PRA AS id_pra,
    pra.KOD_PRA AS kod_pra,
    pra.IMIE_PRA AS imie_pra,
    pra.NAZWISKO_PRA AS nazwisko_pra,
    mgz.NAZWA_MGZ AS NAZWA_MGZ
FROM PRC_2_MGZ p2m
LEFT JOIN PRACOWNICY pra ON pra.ID_PRA = p2m.FK_PRC
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = p2m.FK_MGZ;

-- Issue items with the lot's prices and unit, the machine, the part and its producer, and
-- the fulfilled reservation's kind, record and issued flag. wart_netto = quantity times the
-- lot's net unit price.
CREATE VIEW qPozycjeWz AS
SELECT
    pwz.ID_PWZ AS id_pwz,
    pwz.ID_WZ_PWZ AS id_wz_pwz,
    pwz.ID_PPZ_PWZ AS id_ppz_pwz,
    pwz.ID_CZE_PWZ AS id_cze_pwz,
    pwz.CZE_KOD_PWZ AS cze_kod_pwz,
    pwz.CZE_NAZWA_PWZ AS cze_nazwa_pwz,
    pwz.SZTUK_PWZ AS sztuk_pwz,
    pwz.cze_stan_pwz AS cze_stan_pwz,
    pwz.SERIA_PWZ AS seria_pwz,
    pwz.ID_MAS_PWZ AS id_mas_pwz,
    pwz.TYP_NAP_PWZ AS typ_nap_pwz,
    pwz.ID_NAPPRZ_PWZ AS id_napprz_pwz,
    pwz.ID_REZ_PWZ AS id_rez_pwz,
    pwz.DOLICZ AS dolicz,
    mas.KOD_MAS AS kod_mas,
    mas.NAZWA_MAS AS nazwa_mas,
    mas.NR_INWENTARZOWY_MAS AS nr_inwentarzowy_mas,
    ppz.cena_netto_ppz AS cena_netto_ppz,
    ppz.cena_brutto_ppz AS cena_brutto_ppz,
    ppz.stawka_vat_ppz AS stawka_vat_ppz,
    ppz.jednostka_ppz AS jednostka_ppz,
    coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_netto_ppz, 0) AS wart_netto,
    coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_brutto_ppz, 0) AS wart_brutto,
    cze.NR_KAT_CZE AS nr_kat_cze,
    knt.NAZWA_KNT AS nazwa_knt,
    knt.KOD_KNT AS kod_knt,
    rez.TYP_REZ AS typ_rez,
    rez.ID_NAPPRZ_REZ AS id_napprz_rez,
    rez.WYDANE_REZ AS wydane_rez
FROM POZYCJE_WZ pwz
LEFT JOIN POZYCJE_PZ ppz ON ppz.ID_PPZ = pwz.ID_PPZ_PWZ
LEFT JOIN MASZYNY mas ON mas.ID_MAS = pwz.ID_MAS_PWZ
LEFT JOIN CZESCI cze ON cze.ID_CZE = pwz.ID_CZE_PWZ
LEFT JOIN KONTRAHENCI knt ON knt.ID_KNT = cze.FK_KNT
LEFT JOIN REZERWACJE rez ON rez.ID_REZ = pwz.ID_REZ_PWZ;

-- Items of an issue document that belong to a repair or inspection, summed per document,
-- record, kind and part. The summed quantity is given under two names, and the kind also as
-- a quoted SQL literal (ID_TYPREZ_PWZ, e.g. 'N' with its quotes).
CREATE VIEW qPwzDoRezerwacji AS
SELECT
    pwz.ID_WZ_PWZ AS id_wz_pwz,
    pwz.ID_NAPPRZ_PWZ AS ID_NAPPRZ_PWZ,
    pwz.TYP_NAP_PWZ AS TYP_NAP_PWZ,
    pwz.ID_CZE_PWZ AS ID_CZE_PWZ,
    sum(pwz.SZTUK_PWZ) AS SUMA_ILOSC,
    sum(pwz.SZTUK_PWZ) AS ILOSC_SUMA,
    '''' || pwz.TYP_NAP_PWZ || '''' AS ID_TYPREZ_PWZ
FROM POZYCJE_WZ pwz
WHERE pwz.ID_NAPPRZ_PWZ > 0 AND pwz.TYP_NAP_PWZ IN ('N', 'P')
GROUP BY pwz.ID_WZ_PWZ, pwz.ID_NAPPRZ_PWZ, pwz.TYP_NAP_PWZ, pwz.ID_CZE_PWZ;

-- Reservations with their part, warehouse and reserving employee. STAN is the stock of the
-- part in the reservation's warehouse; stan_cze and rez_cze the part's stock and reserved
-- quantity over all warehouses (from STANY_MAGAZYNOWE and STANY_CZESCI); wartosc_rez_plan
-- the planned value (quantity times the reservation's price).
CREATE VIEW qRezerwacje AS
SELECT
    r.ID_REZ AS id_rez,
    r.TYP_REZ AS typ_rez,
    r.ID_NAPPRZ_REZ AS id_napprz_rez,
    r.ID_CZE_REZ AS id_cze_rez,
    r.ID_MGZ_REZ AS id_mgz_rez,
    r.SZTUK_REZ AS sztuk_rez,
    r.CENA_JED_REZ AS cena_jed_rez,
    r.WYDANE_REZ AS wydane_rez,
    r.ID_OS_REZ AS id_os_rez,
    r.ID_WZ_REZ AS id_wz_rez,
    r.ZRODLO_REZ AS zrodlo_rez,
    r.id_poz_wz_rez AS id_poz_wz_rez,
    coalesce(r.SZTUK_REZ, 0) * coalesce(r.CENA_JED_REZ, 0) AS wartosc_rez_plan,
    CASE WHEN pra.ID_PRA IS NULL THEN ''
         ELSE coalesce(pra.NAZWISKO_PRA,'') || ' ' || coalesce(pra.IMIE_PRA,'') END AS pra_rezerwujacy,
    mgz.NAZWA_MGZ AS NAZWA_MGZ,
    c.ID_CZE AS id_cze,
    c.KOD_CZE AS kod_cze,
    c.NAZWA_CZE AS nazwa_cze,
    c.NR_KAT_CZE AS nr_kat_cze,
    c.JEDNOSTKA_CZE AS jednostka_cze,
    c.STAN_MIN_CZE AS stan_min_cze,
    c.LINK_CZE AS link_cze,
    c.jest_cze AS jest_cze,
    c.DATA_PRZEKROCZENIA AS DATA_PRZEKROCZENIA,
    c.FK_KNT AS fk_knt,
    (SELECT coalesce(sum(st.STAN), 0) FROM STANY_MAGAZYNOWE st
      WHERE st.ID_CZE = r.ID_CZE_REZ AND st.ID_MGZ = r.ID_MGZ_REZ) AS STAN,
    coalesce((SELECT sc.STAN FROM STANY_CZESCI sc WHERE sc.ID_CZE = r.ID_CZE_REZ), 0)
        AS stan_cze,
    coalesce((SELECT sc.ZAREZERWOWANO FROM STANY_CZESCI sc WHERE sc.ID_CZE = r.ID_CZE_REZ), 0)
        AS rez_cze
FROM REZERWACJE r
LEFT JOIN CZESCI c ON c.ID_CZE = r.ID_CZE_REZ
LEFT JOIN PRACOWNICY pra ON pra.ID_PRA = r.ID_OS_REZ
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = r.ID_MGZ_REZ;

-- Reservations with their part and issue data. wart_netto_pwz is the value of the issue
-- items that fulfil the reservation (at their lots' prices, 0 when none); wart_netto_licz is
-- that value, or quantity times the reservation's price when no issue item carries it (parts
-- entered as used without an issue document). typ_rez2 is the kind as text, stan the part's
-- stock in the reservation's warehouse.
CREATE VIEW qRezerwacje2 AS
SELECT
    r.ID_REZ AS id_rez,
    r.TYP_REZ AS typ_rez,
    CASE r.TYP_REZ WHEN 'N' THEN 'Naprawa' WHEN 'P' THEN 'Przegląd' ELSE '' END AS typ_rez2,
    r.ID_NAPPRZ_REZ AS id_napprz_rez,
    r.ID_CZE_REZ AS id_cze_rez,
    r.ID_MGZ_REZ AS id_mgz_rez,
    r.SZTUK_REZ AS sztuk_rez,
    r.CENA_JED_REZ AS cena_jed_rez,
    r.WYDANE_REZ AS wydane_rez,
    r.ID_OS_REZ AS id_os_rez,
    r.ID_WZ_REZ AS id_wz_rez,
    r.ZRODLO_REZ AS zrodlo_rez,
    r.id_poz_wz_rez AS id_poz_wz_rez,
    wz.NUMER_WZ AS numer_wz,
    mgz.NAZWA_MGZ AS NAZWA_MGZ,
    (SELECT coalesce(sum(coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_netto_ppz, 0)), 0)
       FROM POZYCJE_WZ pwz LEFT JOIN POZYCJE_PZ ppz ON ppz.ID_PPZ = pwz.ID_PPZ_PWZ
      WHERE pwz.ID_REZ_PWZ = r.ID_REZ) AS wart_netto_pwz,
    CASE WHEN EXISTS (SELECT 1 FROM POZYCJE_WZ pwz WHERE pwz.ID_REZ_PWZ = r.ID_REZ)
         THEN (SELECT coalesce(sum(coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_netto_ppz, 0)), 0)
                 FROM POZYCJE_WZ pwz LEFT JOIN POZYCJE_PZ ppz ON ppz.ID_PPZ = pwz.ID_PPZ_PWZ
                WHERE pwz.ID_REZ_PWZ = r.ID_REZ)
         ELSE coalesce(r.SZTUK_REZ, 0) * coalesce(r.CENA_JED_REZ, 0) END AS wart_netto_licz,
    c.ID_CZE AS id_cze,
    c.KOD_CZE AS kod_cze,
    c.NAZWA_CZE AS nazwa_cze,
    c.NR_KAT_CZE AS nr_kat_cze,
    c.JEDNOSTKA_CZE AS jednostka_cze,
    c.STAN_MIN_CZE AS stan_min_cze,
    c.LINK_CZE AS link_cze,
    c.jest_cze AS jest_cze,
    c.DATA_PRZEKROCZENIA AS DATA_PRZEKROCZENIA,
    c.FK_KNT AS fk_knt,
    (SELECT coalesce(sum(st.STAN), 0) FROM STANY_MAGAZYNOWE st
      WHERE st.ID_CZE = r.ID_CZE_REZ AND st.ID_MGZ = r.ID_MGZ_REZ) AS stan,
    coalesce((SELECT sc.STAN FROM STANY_CZESCI sc WHERE sc.ID_CZE = r.ID_CZE_REZ), 0)
        AS stan_cze,
    coalesce((SELECT sc.ZAREZERWOWANO FROM STANY_CZESCI sc WHERE sc.ID_CZE = r.ID_CZE_REZ), 0)
        AS rez_cze
FROM REZERWACJE r
LEFT JOIN CZESCI c ON c.ID_CZE = r.ID_CZE_REZ
LEFT JOIN WZ wz ON wz.ID_WZ = r.ID_WZ_REZ
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = r.ID_MGZ_REZ;

-- Reservations waiting to be issued (not issued and on no issue document), one row per
-- repair or inspection, kind and warehouse, with the record's machine.
CREATE VIEW qListaRez AS
SELECT
    r.ID_NAPPRZ_REZ AS id_napprz_rez,
    r.TYP_REZ AS typ_rez,
    CASE r.TYP_REZ WHEN 'N' THEN 'Naprawa' WHEN 'P' THEN 'Przegląd' ELSE '' END AS typ,
    r.ID_MGZ_REZ AS ID_MGZ_REZ,
    mgz.NAZWA_MGZ AS NAZWA_MGZ,
    mas.ID_MAS AS id_mas,
    mas.KOD_MAS AS kod_mas,
    mas.NAZWA_MAS AS nazwa_mas,
    count(*) AS ilosc_rez
FROM REZERWACJE r
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = r.ID_MGZ_REZ
LEFT JOIN NAPRAWY nap ON r.TYP_REZ = 'N' AND nap.ID_NAP = r.ID_NAPPRZ_REZ
LEFT JOIN PRZEGLADY prz ON r.TYP_REZ = 'P' AND prz.ID_PRZ = r.ID_NAPPRZ_REZ
LEFT JOIN MASZYNY mas ON mas.ID_MAS = coalesce(nap.ID_MAS_NAP, prz.ID_MAS_PRZ)
WHERE r.WYDANE_REZ = 'NIE' AND r.ID_WZ_REZ IS NULL
GROUP BY r.ID_NAPPRZ_REZ, r.TYP_REZ, r.ID_MGZ_REZ;

-- Receipt documents with the warehouse, the contractor and, for an MM+, the warehouse the
-- goods came from (the MM- document's source warehouse).
CREATE VIEW qPZ AS
SELECT
    pz.*,
    mgz.NAZWA_MGZ AS NAZWA_MGZ,
    mgz.AKTYWNY_MGZ AS AKTYWNY_MGZ,
    (SELECT zr.NAZWA_MGZ FROM WZ wz INNER JOIN MAGAZYNY zr ON zr.ID_MGZ = wz.ID_MGZ_WZ
      WHERE wz.ID_WZ = pz.id_wzmm_pz) AS magazyn_zrodlowy,
    knt.NAZWA_KNT AS NAZWA_KNT,
    knt.KOD_KNT AS KOD_KNT
FROM PZ pz
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = pz.id_mgz_pz
LEFT JOIN KONTRAHENCI knt ON knt.ID_KNT = pz.id_knt_pz;

-- Issue documents with the source and target warehouses, the net and gross value of their
-- items at the lots' prices, and the cost centre's code (KOD).
CREATE VIEW qWZ AS
SELECT
    wz.*,
    mgz.NAZWA_MGZ AS NAZWA_MGZ,
    mgz.AKTYWNY_MGZ AS AKTYWNY_MGZ,
    doc.NAZWA_MGZ AS MAGAZYN_DOCELOWY,
    (SELECT coalesce(sum(coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_netto_ppz, 0)), 0)
       FROM POZYCJE_WZ pwz LEFT JOIN POZYCJE_PZ ppz ON ppz.ID_PPZ = pwz.ID_PPZ_PWZ
      WHERE pwz.ID_WZ_PWZ = wz.ID_WZ) AS WARTOSC_WZ_NETTO,
    (SELECT coalesce(sum(coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_brutto_ppz, 0)), 0)
       FROM POZYCJE_WZ pwz LEFT JOIN POZYCJE_PZ ppz ON ppz.ID_PPZ = pwz.ID_PPZ_PWZ
      WHERE pwz.ID_WZ_PWZ = wz.ID_WZ) AS WARTOSC_WZ_BRUTTO,
    cks.KOD AS KOD
FROM WZ wz
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = wz.ID_MGZ_WZ
LEFT JOIN MAGAZYNY doc ON doc.ID_MGZ = wz.ID_MGZDOC_WZ
LEFT JOIN CENTRUM_KOSZTOW cks ON cks.ID = wz.FK_CKS_WZ;

-- The documents of one warehouse by date (the receipts/issues list of a warehouse).
CREATE INDEX IX_PZ_ID_MGZ_PZ_DATA_PZ ON PZ(id_mgz_pz, data_pz);
CREATE INDEX IX_WZ_ID_MGZ_WZ_DATA_WZ ON WZ(ID_MGZ_WZ, DATA_WZ);

-- Receipt and issue items together: receipt items (PZ, MM+; ID_MASTER = the receipt) and
-- issue items (RW, WZ, MM-; ID_MASTER = the issue document, values at the lot's prices).
-- ID_POZ is the item's own id, so a receipt item and an issue item may share it; KLUCZ_POZ
-- tells them apart (even for a receipt item, odd for an issue item). Each part is read from
-- its documents by date, and each column has one type over both parts, so that a list
-- ordered by DATA merges the two parts from the date indexes and shows its first rows
-- without sorting every item.
CREATE VIEW qPpzPwz AS
SELECT
    ppz.ID_PPZ * 2 AS KLUCZ_POZ,
    ppz.ID_PPZ AS ID_POZ,
    ppz.id_cze_ppz AS ID_CZE,
    CAST(coalesce(pz.typ_pz, 'PZ') AS TEXT) AS TYP_DOK,
    pz.numer_pz AS NUMER_DOK,
    pz.data_pz AS DATA,
    ppz.sztuk_ppz AS SZTUK,
    ppz.jednostka_ppz AS JEDNOSTKA,
    pz.przyjal_pz AS PRZYJAL_ODEBRAL,
    ppz.cena_netto_ppz AS CENA_NETTO,
    ppz.stawka_vat_ppz AS STAWKA_VAT,
    ppz.cena_brutto_ppz AS CENA_BRUTTO,
    coalesce(ppz.sztuk_ppz, 0) * coalesce(ppz.cena_netto_ppz, 0) AS WARTOSC_NETTO,
    coalesce(ppz.sztuk_ppz, 0) * coalesce(ppz.cena_brutto_ppz, 0) AS WARTOSC_BRUTTO,
    pz.id_mgz_pz AS ID_MGZ,
    pz.ID_PZ AS ID_MASTER,
    pz.uwagi_pz AS UWAGI,
    ppz.cze_kod_ppz AS KOD_CZESCI,
    ppz.cze_nazwa_ppz AS NAZWA_CZESCI,
    '' AS NUMER_NAPPRZ_TXT,
    CAST(NULL AS TEXT) AS KOD_MAS,
    CAST(NULL AS TEXT) AS NAZWA_MAS,
    CAST(NULL AS TEXT) AS NR_INWENTARZOWY_MAS
FROM PZ pz
INNER JOIN POZYCJE_PZ ppz ON ppz.id_pz_ppz = pz.ID_PZ
UNION ALL
SELECT
    pwz.ID_PWZ * 2 + 1 AS KLUCZ_POZ,
    pwz.ID_PWZ AS ID_POZ,
    pwz.ID_CZE_PWZ AS ID_CZE,
    wz.TYP_WZ AS TYP_DOK,
    wz.NUMER_WZ AS NUMER_DOK,
    wz.DATA_WZ AS DATA,
    pwz.SZTUK_PWZ AS SZTUK,
    ppz.jednostka_ppz AS JEDNOSTKA,
    wz.ODEBRAL_WZ AS PRZYJAL_ODEBRAL,
    ppz.cena_netto_ppz AS CENA_NETTO,
    ppz.stawka_vat_ppz AS STAWKA_VAT,
    ppz.cena_brutto_ppz AS CENA_BRUTTO,
    coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_netto_ppz, 0) AS WARTOSC_NETTO,
    coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_brutto_ppz, 0) AS WARTOSC_BRUTTO,
    wz.ID_MGZ_WZ AS ID_MGZ,
    wz.ID_WZ AS ID_MASTER,
    wz.UWAGI_WZ AS UWAGI,
    pwz.CZE_KOD_PWZ AS KOD_CZESCI,
    pwz.CZE_NAZWA_PWZ AS NAZWA_CZESCI,
    CASE WHEN coalesce(pwz.ID_NAPPRZ_PWZ, 0) = 0 THEN ''
         WHEN pwz.TYP_NAP_PWZ = 'N' THEN 'Naprawa nr ' || pwz.ID_NAPPRZ_PWZ
         WHEN pwz.TYP_NAP_PWZ = 'P' THEN 'Przegląd nr ' || pwz.ID_NAPPRZ_PWZ
         ELSE '' END AS NUMER_NAPPRZ_TXT,
    mas.KOD_MAS AS KOD_MAS,
    mas.NAZWA_MAS AS NAZWA_MAS,
    mas.NR_INWENTARZOWY_MAS AS NR_INWENTARZOWY_MAS
FROM WZ wz
INNER JOIN POZYCJE_WZ pwz ON pwz.ID_WZ_PWZ = wz.ID_WZ
LEFT JOIN POZYCJE_PZ ppz ON ppz.ID_PPZ = pwz.ID_PPZ_PWZ
LEFT JOIN MASZYNY mas ON mas.ID_MAS = pwz.ID_MAS_PWZ;

-- Parts issued to a machine: issue items with their document, part and value at the lot's
-- price.
CREATE VIEW qMasWz AS
SELECT
    pwz.ID_PWZ AS id_pwz,
    pwz.ID_WZ_PWZ AS id_wz_pwz,
    pwz.ID_MAS_PWZ AS id_mas_pwz,
    pwz.ID_CZE_PWZ AS id_cze_pwz,
    pwz.CZE_KOD_PWZ AS cze_kod_pwz,
    pwz.CZE_NAZWA_PWZ AS cze_nazwa_pwz,
    pwz.SERIA_PWZ AS seria_pwz,
    pwz.SZTUK_PWZ AS sztuk_pwz,
    pwz.TYP_NAP_PWZ AS typ_nap_pwz,
    pwz.ID_NAPPRZ_PWZ AS id_napprz_pwz,
    pwz.DOLICZ AS dolicz,
    ppz.cena_netto_ppz AS cena_netto_ppz,
    ppz.jednostka_ppz AS jednostka_ppz,
    coalesce(pwz.SZTUK_PWZ, 0) * coalesce(ppz.cena_netto_ppz, 0) AS wart_netto,
    wz.DATA_WZ AS data_wz,
    wz.TYP_WZ AS typ_wz,
    wz.NUMER_WZ AS numer_wz,
    wz.NUMER AS numer,
    wz.wystawil_wz AS wystawil_wz,
    wz.ODEBRAL_WZ AS odebral_wz,
    wz.UWAGI_WZ AS uwagi_wz,
    wz.ID_MGZ_WZ AS id_mgz_wz,
    mgz.NAZWA_MGZ AS NAZWA_MGZ,
    cze.KOD_CZE AS kod_cze,
    cze.NAZWA_CZE AS nazwa_cze
FROM POZYCJE_WZ pwz
INNER JOIN WZ wz ON wz.ID_WZ = pwz.ID_WZ_PWZ
LEFT JOIN POZYCJE_PZ ppz ON ppz.ID_PPZ = pwz.ID_PPZ_PWZ
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = wz.ID_MGZ_WZ
LEFT JOIN CZESCI cze ON cze.ID_CZE = pwz.ID_CZE_PWZ;

-- Machines a part fits: one row per machine link with all the machine's columns.
CREATE VIEW qCzeMaszyny AS
SELECT
    mas.*,
    m2c.ID_M2C AS id_m2c,
    m2c.ID_MAS_M2C AS id_mas_m2c,
    m2c.ID_CZE_M2C AS id_cze_m2c
FROM MAS2CZE m2c
INNER JOIN MASZYNY mas ON mas.ID_MAS = m2c.ID_MAS_M2C;

-- Purchase documents with their acceptance status codes, the accepting employees
-- ("surname first name"), the machine and group, the kind's name, and STATUS: open until
-- the order is fulfilled. The names are read per row rather than joined: joins to tables of
-- one or two rows are scanned once ANALYZE has counted them, and with a few of them the
-- planner sorts the whole list before its first row instead of reading it by an index.
CREATE VIEW qzamowienia AS
SELECT
    zam.*,
    (SELECT zst.KOD_ZST FROM ZAMOWIENIA_STATUSY zst WHERE zst.ID_ZST = zam.FK_ZST1) AS KOD_ZST1,
    (SELECT zst.KOD_ZST FROM ZAMOWIENIA_STATUSY zst WHERE zst.ID_ZST = zam.FK_ZST2) AS KOD_ZST2,
    (SELECT zst.KOD_ZST FROM ZAMOWIENIA_STATUSY zst WHERE zst.ID_ZST = zam.FK_ZST3) AS KOD_ZST3,
    coalesce((SELECT coalesce(pra.NAZWISKO_PRA,'') || ' ' || coalesce(pra.IMIE_PRA,'')
              FROM PRACOWNICY pra WHERE pra.ID_PRA = zam.FK_PRA1), '') AS PRA1,
    coalesce((SELECT coalesce(pra.NAZWISKO_PRA,'') || ' ' || coalesce(pra.IMIE_PRA,'')
              FROM PRACOWNICY pra WHERE pra.ID_PRA = zam.FK_PRA2), '') AS PRA2,
    coalesce((SELECT coalesce(pra.NAZWISKO_PRA,'') || ' ' || coalesce(pra.IMIE_PRA,'')
              FROM PRACOWNICY pra WHERE pra.ID_PRA = zam.FK_PRA3), '') AS PRA3,
    CASE WHEN zam.DATA_REALIZACJI_ZAM IS NULL THEN 'Otwarte' ELSE 'Zrealizowane' END AS STATUS,
    (SELECT ztp.TYP FROM ZAMOWIENIA_TYP ztp WHERE ztp.ID_ZTP = zam.FK_ZTP_ZAM) AS TYP,
    (SELECT mas.KOD_MAS FROM MASZYNY mas WHERE mas.ID_MAS = zam.FK_MAS_ZAM) AS kod_mas,
    (SELECT mas.NAZWA_MAS FROM MASZYNY mas WHERE mas.ID_MAS = zam.FK_MAS_ZAM) AS nazwa_mas,
    (SELECT gru.NAZWA_GRU FROM GRUPA gru WHERE gru.ID_GRU = zam.FK_GRU_ZAM) AS nazwa_gru
FROM ZAMOWIENIA zam;

-- Stock-takings with the warehouse name and the finished state as text.
CREATE VIEW qInwentaryzacje AS
SELECT
    inw.ID_INW AS ID_INW,
    inw.NAZWA AS NAZWA,
    inw.DATA AS DATA,
    inw.FK_MGZ AS FK_MGZ,
    inw.ZAKONCZONO AS ZAKONCZONO,
    mgz.NAZWA_MGZ AS NAZWA_MGZ,
    CASE WHEN inw.ZAKONCZONO <> 0 THEN 'Zakończona' ELSE 'W toku' END AS STAN_ZAK
FROM INWENTARYZACJE inw
LEFT JOIN MAGAZYNY mgz ON mgz.ID_MGZ = inw.FK_MGZ;

-- Stock-taking items with the part; ROZNICA = counted less book quantity (positive for a
-- surplus, negative for a shortage).
CREATE VIEW qInwentaryzacjePozycje AS
SELECT
    iwp.ID_IWP AS ID_IWP,
    iwp.FK_INW AS FK_INW,
    iwp.FK_CZE AS FK_CZE,
    iwp.ILOSC AS ILOSC,
    iwp.ILOSC_RZECZYWISTA AS ILOSC_RZECZYWISTA,
    cze.NAZWA_CZE AS nazwa_cze,
    cze.KOD_CZE AS kod_cze,
    cze.KOD_KRESKOWY AS kod_kreskowy,
    cze.JEDNOSTKA_CZE AS jednostka_cze,
    coalesce(iwp.ILOSC_RZECZYWISTA, 0) - coalesce(iwp.ILOSC, 0) AS ROZNICA
FROM INWENTARYZACJE_POZYCJE iwp
LEFT JOIN CZESCI cze ON cze.ID_CZE = iwp.FK_CZE;

-- Storage places of parts.
CREATE VIEW qLokalizacja_Czesci AS
SELECT
    lok.ID_LOK AS ID_LOK,
    lok.RZAD AS RZAD,
    lok.REGAL AS REGAL,
    lok.POLKA AS POLKA,
    lok.MIEJSCE_NA_POLCE AS MIEJSCE_NA_POLCE,
    lok.FK_CZN AS FK_CZN
FROM LOKALIZACJA_CZESCI lok;

-- Rows of a new database.

-- The first warehouse: active, preselected wherever a warehouse id is empty, never deleted.
INSERT INTO MAGAZYNY (ID_MGZ, NAZWA_MGZ, OPIS_MGZ, AKTYWNY_MGZ, SYSTEMOWY)
VALUES (1, 'MAGAZYN GŁÓWNY', '', -1, -1);

-- Kinds of purchase documents; the program gives the ids their meaning.
INSERT INTO ZAMOWIENIA_TYP (ID_ZTP, TYP) VALUES (1, 'Zapytanie ofertowe');
INSERT INTO ZAMOWIENIA_TYP (ID_ZTP, TYP) VALUES (2, 'Zamówienie');
