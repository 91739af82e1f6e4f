-- Inspections and checklists: inspection types, inspections and overhauls, checklist
-- questions with their answers, and the work table of the daily inspection card.

-- Inspection types with the defaults of a recurring inspection. The type with the lowest
-- id is the default of a new inspection and is never deleted by the program.
CREATE TABLE TYPPRZEGLADU (
    ID_TPRZ INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_TPRZ TEXT(255) COLLATE NOCASE,
    OPIS_TPRZ TEXT(255) COLLATE NOCASE,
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
    wykonawca_prz TEXT(100) COLLATE NOCASE,
    wykonawca2_prz TEXT(100) COLLATE NOCASE,
    wykonawca3_prz TEXT(100) COLLATE NOCASE,
    wykonawca4_prz TEXT(100) COLLATE NOCASE,
    wykonawca5_prz TEXT(100) COLLATE NOCASE,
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
    ZAKRES_PRZ TEXT COLLATE NOCASE,
    wykonane_prace_prz TEXT COLLATE NOCASE,
    UWAGI_PRZ TEXT COLLATE NOCASE,
    wymagane_naprawy_prz TEXT COLLATE NOCASE,
    -- "Tak" / "Nie"
    dopuszczenie_prz TEXT(4) COLLATE NOCASE,
    -- "gwarancyjny", "pogwarancyjny" or "brak"
    gwarancja_prz TEXT(14) COLLATE NOCASE,
    -- duration and machine downtime in minutes
    CZAS_PRZ INTEGER DEFAULT 0,
    CZAS_POS_PRZ INTEGER DEFAULT 0,
    KOSZT_CZESCI_PRZ REAL DEFAULT 0,
    KOSZT_ROB_PRZ REAL DEFAULT 0,
    KOSZT_FAK_PRZ REAL DEFAULT 0,
    KOSZT_PRZ REAL DEFAULT 0,
    koszt_waluta_prz REAL DEFAULT 0,
    waluta_prz TEXT(20) COLLATE NOCASE,
    nr_faktury_prz TEXT(100) COLLATE NOCASE,
    -- counter reading; NULL when not given
    STAN_LICZNIKA_PRZ REAL,
    ZATWIERDZONO_PRZ BOOLEAN NOT NULL DEFAULT 0,
    DATA_ZM DATETIME,
    LOGIN_ZM TEXT(50) COLLATE NOCASE,
    -- the inspection a series copy was generated from; 0 = none
    ID_PRZ_PRZ INTEGER DEFAULT 0,
    -- the production-line inspection the row belongs to; 0 = none
    ID_PGR_PRZ INTEGER DEFAULT 0,
    -- last and previous done dates of the machine, kept by the date recomputation
    DATA_OSTATNIA_PRZ DATETIME,
    DATA_POPRZEDNIA_PRZ DATETIME
);

-- with the done date, so a machine's latest done date is read from the index
CREATE INDEX IX_PRZEGLADY_ID_MAS_PRZ ON PRZEGLADY(ID_MAS_PRZ, DATA_WYK_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_TPRZ_PRZ ON PRZEGLADY(ID_TPRZ_PRZ);
CREATE INDEX IX_PRZEGLADY_FK_KNT ON PRZEGLADY(FK_KNT);
CREATE INDEX IX_PRZEGLADY_ID_UDTKNT_PRZ ON PRZEGLADY(ID_UDTKNT_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_ZGL_PRZ ON PRZEGLADY(ID_ZGL_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_PGR_PRZ ON PRZEGLADY(ID_PGR_PRZ);
CREATE INDEX IX_PRZEGLADY_ID_PRZ_PRZ ON PRZEGLADY(ID_PRZ_PRZ);

-- Checklist questions with their answers (one set of answers for the whole database).
-- RODZAJ: 0 mobile machines, 1 stationary machines, 2 and 3 new machines (formal and
-- essential requirements), 4 periodic machine control card.
CREATE TABLE LISTY_KONTROLNE (
    -- not numbered by the database: the program writes the largest ID plus 1
    ID INTEGER PRIMARY KEY,
    LP INTEGER,
    RODZAJ INTEGER,
    PYTANIE TEXT COLLATE NOCASE,
    PODST_PRAW1 TEXT COLLATE NOCASE,
    PODST_PRAW2 TEXT COLLATE NOCASE,
    -- "TAK", "NIE", "NIE DOTYCZY" or empty when not answered
    ODPOWIEDZ TEXT COLLATE NOCASE DEFAULT ''
);

CREATE INDEX IX_LISTY_KONTROLNE_RODZAJ ON LISTY_KONTROLNE(RODZAJ);

-- Work table of the daily inspection card: refilled with the chosen machines each time
-- the card opens. An unmarked state or approval must stay NULL (0 is a mark).
CREATE TABLE KARTA_CODZIENNEGO_PRZEGLADU (
    ID_KCN INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_KCN INTEGER,
    -- 0 "OK", 1 "NOK"
    STAN_TECH INTEGER DEFAULT NULL,
    -- 0 "Tak", 1 "Nie", 2 "Warunkowo"
    DOPUSZCZENIE INTEGER DEFAULT NULL,
    UWAGI TEXT COLLATE NOCASE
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
