-- Machine register: machines, equipment, tools and production lines, with what belongs
-- to each of them (groups, locations, documents, measurements, certificates, photos,
-- insurance policies and the link tables to trainings, parts and other machines).

-- Machine groups. The group "(brak)" (lowest id) stands for a machine without a group.
-- Names are kept unique by the program, not by the database.
CREATE TABLE GRUPA (
    id_gru INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_gru TEXT(255) COLLATE POLISH_NOCASE,
    opis_gru TEXT(255) COLLATE POLISH_NOCASE,
    cecha1_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha2_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha3_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha4_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha5_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha6_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha7_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha8_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha9_gru TEXT(50) COLLATE POLISH_NOCASE,
    cecha10_gru TEXT(50) COLLATE POLISH_NOCASE
);
-- The Excel import's check that a group name is not taken yet.
CREATE INDEX IX_GRUPA_NAZWA_GRU ON GRUPA(nazwa_gru);

-- One row per machine (rodzaj_mas 0), equipment item (1), production line (2) or
-- tool (3). Writers that leave a column out rely on the defaults: the kind is a
-- machine, the machine does not take part in the operating-hours register, a line is
-- in service, and the receiving contractor and the manufacturer are the reserved
-- contractor 1. The dictionary links refuse the delete of a type, task, group or
-- contractor still in use; withdrawn machines keep their date in data_wyc_mas.
CREATE TABLE MASZYNY (
    id_mas INTEGER PRIMARY KEY AUTOINCREMENT,
    kod_mas TEXT(100) COLLATE POLISH_NOCASE,
    nazwa_mas TEXT(255) COLLATE POLISH_NOCASE,
    nr_inwentarzowy_mas TEXT(100) COLLATE POLISH_NOCASE,
    nr_fabryczny_mas TEXT(100) COLLATE POLISH_NOCASE,
    data_zakupu_mas DATETIME,
    data_odbioru_mas DATETIME,
    organ_odbierajacy_mas TEXT(255) COLLATE POLISH_NOCASE,
    id_tma_mas INTEGER REFERENCES TYPMASZYNY(ID_TMA),
    id_cma_mas INTEGER REFERENCES CZYNNOSCIMASZYNY(ID_CMA),
    rok_produkcji_mas TEXT(50) COLLATE POLISH_NOCASE,
    data_zmiany_mas DATETIME,
    nazwisko_zmiany_mas TEXT(100) COLLATE POLISH_NOCASE,
    opis_mas TEXT COLLATE POLISH_NOCASE,
    cecha1_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha2_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha3_mas TEXT(255) COLLATE POLISH_NOCASE,
    id_gru_mas INTEGER DEFAULT 1 REFERENCES GRUPA(id_gru),
    cecha4_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha5_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha6_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha7_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha8_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha9_mas TEXT(255) COLLATE POLISH_NOCASE,
    cecha10_mas TEXT(255) COLLATE POLISH_NOCASE,
    deklaracja_zgodnosci_mas TEXT(255) COLLATE POLISH_NOCASE,
    udt_mas TEXT(4) COLLATE POLISH_NOCASE DEFAULT 'Nie',
    data_udt_mas DATETIME,
    rejczas_mas BOOLEAN NOT NULL DEFAULT 0,
    nr_udt_mas TEXT(50) COLLATE POLISH_NOCASE,
    fk_knt INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    rodzaj_mas INTEGER DEFAULT 0,
    data_wyc_mas DATETIME,
    cena_wyp_mas REAL DEFAULT 0,
    RUCH_MAS INTEGER DEFAULT 0,
    -- No link to the employees: an employee's delete never looks at machines.
    ID_PRA_ODEBRAL_MAS INTEGER,
    ID_KNT_ODEBRAL_MAS INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    data_ur_mas DATETIME,
    dod_mas1 TEXT(255) COLLATE POLISH_NOCASE,
    dod_mas2 TEXT(255) COLLATE POLISH_NOCASE,
    -- NULL when the machine has no bar code; several machines may have none.
    KOD_KRESKOWY_MAS TEXT(20) COLLATE POLISH_NOCASE
);
CREATE INDEX IX_MASZYNY_ID_TMA_MAS ON MASZYNY(id_tma_mas);
CREATE INDEX IX_MASZYNY_ID_CMA_MAS ON MASZYNY(id_cma_mas);
CREATE INDEX IX_MASZYNY_ID_GRU_MAS ON MASZYNY(id_gru_mas);
CREATE INDEX IX_MASZYNY_FK_KNT ON MASZYNY(fk_knt);
CREATE INDEX IX_MASZYNY_ID_KNT_ODEBRAL_MAS ON MASZYNY(ID_KNT_ODEBRAL_MAS);
-- The machine list's orders: by code when it opens, by name after a title click (so that
-- the first rows come without sorting every machine first). The kind has no index: the lists ask for most kinds at once,
-- and an index on it would be taken for them, so that every machine of those kinds was
-- worked out and sorted before the first row.
CREATE INDEX IX_MASZYNY_KOD_MAS ON MASZYNY(kod_mas);
CREATE INDEX IX_MASZYNY_NAZWA_MAS ON MASZYNY(nazwa_mas);
DROP INDEX IF EXISTS IX_MASZYNY_RODZAJ_MAS;

-- Every machine id ever registered, also after the machine's delete (no link to
-- MASZYNY). Production-line components, line repairs and leases name machines by it.
CREATE TABLE MASZYNYID (
    ID_MID INTEGER PRIMARY KEY
);

-- At most one photo per machine, keyed by the machine id. The machine delete leaves
-- the photo, so there is no link to MASZYNY.
CREATE TABLE MASZYNY_FOTO (
    ID_MFO INTEGER PRIMARY KEY,
    FOTO BLOB
);

-- Certificates of a machine, rewritten as a whole at every save of the machine card.
CREATE TABLE CERTYFIKATY (
    id_cer INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_cer TEXT(255) COLLATE POLISH_NOCASE,
    numer_cer TEXT(100) COLLATE POLISH_NOCASE,
    id_mas_cer INTEGER
);
CREATE INDEX IX_CERTYFIKATY_ID_MAS_CER ON CERTYFIKATY(id_mas_cer);

-- Location history of a machine: at most one permanent row (stala_lok 'Tak') and any
-- number of temporary rows ('Nie') with a start and an optional end. miejsce_lok is a
-- copy of the place's name; the place link refuses the delete of a place in use.
CREATE TABLE LOKALIZACJE (
    id_lok INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_lok INTEGER,
    miejsce_lok TEXT(255) COLLATE POLISH_NOCASE,
    id_mie_lok INTEGER DEFAULT 1 REFERENCES MIEJSCA(ID_MIE),
    stala_lok TEXT(3) COLLATE POLISH_NOCASE,
    data_od_lok DATETIME,
    data_do_lok DATETIME
);
-- Covers the choice of each machine's current location in the machine list.
CREATE INDEX IX_LOKALIZACJE_ID_MAS_LOK ON LOKALIZACJE(id_mas_lok, stala_lok, data_od_lok, data_do_lok);
CREATE INDEX IX_LOKALIZACJE_ID_MIE_LOK ON LOKALIZACJE(id_mie_lok);

-- Documents (files) attached to a machine. typ_dok is true for a file copied into the
-- program's document folder; reports saved as documents leave it at false.
CREATE TABLE DOKUMENTY (
    id_dok INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_dok INTEGER,
    tytul_dok TEXT(255) COLLATE POLISH_NOCASE,
    sciezka_dok TEXT(255) COLLATE POLISH_NOCASE,
    opis_dok TEXT(255) COLLATE POLISH_NOCASE,
    typ_dok BOOLEAN NOT NULL DEFAULT 0,
    dodal_dok TEXT(100) COLLATE POLISH_NOCASE
);
CREATE INDEX IX_DOKUMENTY_ID_MAS_DOK ON DOKUMENTY(id_mas_dok);

-- Electrical measurements of a machine.
CREATE TABLE POMIARY (
    id_pom INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_pom INTEGER,
    data_pom DATETIME,
    data_nast_pom DATETIME,
    nr_protokolu_pom TEXT(100) COLLATE POLISH_NOCASE,
    uwagi_pom TEXT(255) COLLATE POLISH_NOCASE
);
CREATE INDEX IX_POMIARY_ID_MAS_POM ON POMIARY(id_mas_pom);

-- Insurance policies of a machine. The machine delete leaves them (no link to
-- MASZYNY); the insurer link refuses the delete of a contractor in use.
CREATE TABLE UBEZPIECZENIA (
    ID_UBZ INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_UBZ INTEGER,
    ID_KNT_UBZ INTEGER REFERENCES KONTRAHENCI(ID_KNT),
    NUMER_POLISY_UBZ TEXT(100) COLLATE POLISH_NOCASE,
    DATA_OD_UBZ DATETIME,
    DATA_DO_UBZ DATETIME,
    KWOTA_UBZ REAL DEFAULT 0,
    UWAGI_UBZ TEXT(255) COLLATE POLISH_NOCASE
);
CREATE INDEX IX_UBEZPIECZENIA_ID_MAS_UBZ ON UBEZPIECZENIA(ID_MAS_UBZ);
CREATE INDEX IX_UBEZPIECZENIA_ID_KNT_UBZ ON UBEZPIECZENIA(ID_KNT_UBZ);

-- Trainings required for a machine (each training at most once, checked by the program).
CREATE TABLE MAS2SZK (
    id_m2s INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_m2s INTEGER,
    id_szk_m2s INTEGER
);
CREATE INDEX IX_MAS2SZK_ID_MAS_M2S ON MAS2SZK(id_mas_m2s);
CREATE INDEX IX_MAS2SZK_ID_SZK_M2S ON MAS2SZK(id_szk_m2s);

-- Warehouse parts that fit a machine (each pair at most once, checked by the program).
CREATE TABLE MAS2CZE (
    ID_M2C INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_M2C INTEGER,
    ID_CZE_M2C INTEGER
);
CREATE INDEX IX_MAS2CZE_ID_MAS_M2C ON MAS2CZE(ID_MAS_M2C);
CREATE INDEX IX_MAS2CZE_ID_CZE_M2C ON MAS2CZE(ID_CZE_M2C);

-- Equipment (ID_OSP_M2M) linked to machines (ID_MAS_M2M). WYP_M2M marks the machine the
-- equipment is mounted on now; a new link starts unmounted.
CREATE TABLE MAS2MAS (
    ID_M2M INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_M2M INTEGER,
    ID_OSP_M2M INTEGER,
    WYP_M2M BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_MAS2MAS_ID_MAS_M2M ON MAS2MAS(ID_MAS_M2M);
CREATE INDEX IX_MAS2MAS_ID_OSP_M2M ON MAS2MAS(ID_OSP_M2M);

-- Old link table, only emptied by the machine delete; its other side is not kept.
CREATE TABLE mas2gma (
    ID_M2G INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_m2g INTEGER
);
CREATE INDEX IX_MAS2GMA_ID_MAS_M2G ON mas2gma(id_mas_m2g);

-- The group that stands for "no group"; the production-line editor defaults to id 1.
INSERT INTO GRUPA (id_gru, nazwa_gru, opis_gru, cecha1_gru, cecha2_gru, cecha3_gru,
                   cecha4_gru, cecha5_gru, cecha6_gru, cecha7_gru, cecha8_gru, cecha9_gru,
                   cecha10_gru)
VALUES (1, '(brak)', '', 'Cecha I', 'Cecha II', 'Cecha III', 'Cecha IV', 'Cecha V',
        'Cecha VI', 'Cecha VII', 'Cecha VIII', 'Cecha IX', 'Cecha X');


-- Saved queries ------------------------------------------------------------------------

-- All machines (every kind) with their dictionary names and computed columns:
--   wycofana          -1 when the machine is withdrawn (data_wyc_mas given), else 0;
--   KOLORUJ           -1 when the machine has a request that is not done yet, else 0;
--   ZmianaKoloruNap   the earliest damage date of a repair not done yet, else NULL;
--   ZmianaKoloruPrz   the earliest planned date, today or past, of an inspection not
--                     done yet, else NULL;
--   ostatnia_lok      the current location: a temporary one covering today, else an
--                     open-ended temporary one already begun, else the permanent one
--                     (the latest start, then the highest id, among equals);
--   lokalizacja_mas   the same text;
--   pra_odp_text      the responsible employee, surname and first name;
--   Suma_rej          the operating hours registered for the machine (NULL when none);
--   JEST_ROD_MAS, JEST_ROD_OSP, JEST_ROD_LPR, JEST_ROD_NARZ   1 for the row's kind, else 0.
-- The dictionary names are looked up per row rather than joined, so that the list ordered
-- by the machine code is read in the order of its index: its first rows come before the
-- computed columns of every machine are worked out.
CREATE VIEW qMasMaszyny AS
SELECT m.*,
       CASE WHEN m.data_wyc_mas IS NULL THEN 0 ELSE -1 END AS wycofana,
       CASE WHEN EXISTS (SELECT 1 FROM ZGLOSZENIE z
                         WHERE z.ID_MAS_ZGL = m.id_mas AND z.WYKONANO_ZGL = 0)
            THEN -1 ELSE 0 END AS KOLORUJ,
       (SELECT MIN(n.data_uszkodzenia_nap) FROM NAPRAWY n
        WHERE n.id_mas_nap = m.id_mas AND n.wykonano_nap = 'NIE') AS ZmianaKoloruNap,
       (SELECT MIN(p.data_nastepnego_prz) FROM PRZEGLADY p
        WHERE p.id_mas_prz = m.id_mas AND p.data_wyk_prz IS NULL
          AND date(p.data_nastepnego_prz) <= date('now', 'localtime')) AS ZmianaKoloruPrz,
       (SELECT g.nazwa_gru FROM GRUPA g WHERE g.id_gru = m.id_gru_mas) AS nazwa_gru,
       (SELECT t.nazwa_tma FROM TYPMASZYNY t WHERE t.ID_TMA = m.id_tma_mas) AS nazwa_tma,
       (SELECT t.opis_tma FROM TYPMASZYNY t WHERE t.ID_TMA = m.id_tma_mas) AS opis_tma,
       (SELECT c.nazwa_cma FROM CZYNNOSCIMASZYNY c WHERE c.ID_CMA = m.id_cma_mas) AS nazwa_cma,
       (SELECT c.opis_cma FROM CZYNNOSCIMASZYNY c WHERE c.ID_CMA = m.id_cma_mas) AS opis_cma,
       (SELECT k.kod_knt FROM KONTRAHENCI k WHERE k.ID_KNT = m.fk_knt) AS kod_knt,
       (SELECT k.nazwa_knt FROM KONTRAHENCI k WHERE k.ID_KNT = m.fk_knt) AS nazwa_knt,
       (SELECT k.adres_knt FROM KONTRAHENCI k WHERE k.ID_KNT = m.fk_knt) AS adres_knt,
       CASE m.rodzaj_mas WHEN 0 THEN 'Maszyna' WHEN 1 THEN 'Osprzęt'
                         WHEN 2 THEN 'Linia produkcyjna' WHEN 3 THEN 'Narzędzie'
                         ELSE '' END AS rodzaj_mas_text,
       CASE WHEN m.RUCH_MAS = 1 THEN 'Wyłączona z ruchu' ELSE 'W ruchu' END AS RUCH_MAS_TXT,
       coalesce(loc.miejsce_lok, '') AS ostatnia_lok,
       coalesce(loc.miejsce_lok, '') AS lokalizacja_mas,
       (SELECT coalesce(pr.NAZWISKO_PRA, '') || ' ' || coalesce(pr.IMIE_PRA, '')
        FROM PRA2MAS pm JOIN PRACOWNICY pr ON pr.ID_PRA = pm.id_pra_p2m
        WHERE pm.id_mas_p2m = m.id_mas AND pm.odp_p2m <> 0
        ORDER BY pm.id_p2m LIMIT 1) AS pra_odp_text,
       (SELECT SUM(r.ilosc_rej) FROM REJESTR r WHERE r.id_mas_rej = m.id_mas) AS Suma_rej,
       CASE WHEN m.rodzaj_mas = 0 THEN 1 ELSE 0 END AS JEST_ROD_MAS,
       CASE WHEN m.rodzaj_mas = 1 THEN 1 ELSE 0 END AS JEST_ROD_OSP,
       CASE WHEN m.rodzaj_mas = 2 THEN 1 ELSE 0 END AS JEST_ROD_LPR,
       CASE WHEN m.rodzaj_mas = 3 THEN 1 ELSE 0 END AS JEST_ROD_NARZ
FROM MASZYNY m
LEFT JOIN LOKALIZACJE loc ON loc.id_lok = (
    SELECT l.id_lok FROM LOKALIZACJE l
    WHERE l.id_mas_lok = m.id_mas
      AND ((l.stala_lok = 'Nie' AND l.data_od_lok IS NOT NULL
            AND date(l.data_od_lok) <= date('now', 'localtime')
            AND (l.data_do_lok IS NULL
                 OR date(l.data_do_lok) >= date('now', 'localtime')))
           OR l.stala_lok = 'Tak')
    ORDER BY CASE WHEN l.stala_lok = 'Nie' AND l.data_do_lok IS NOT NULL THEN 1
                  WHEN l.stala_lok = 'Nie' THEN 2
                  ELSE 3 END,
             l.data_od_lok DESC, l.id_lok DESC
    LIMIT 1);

-- The machine picker's list: machines with their group, type and task names, read per row:
-- joins to tables of one or two rows are scanned once ANALYZE has counted them, and the
-- planner then sorts the whole list before its first row instead of reading the code index.
CREATE VIEW qListaMaszyn AS
SELECT m.id_mas AS id_mas,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.opis_mas AS opis_mas,
       (SELECT g.nazwa_gru FROM GRUPA g WHERE g.id_gru = m.id_gru_mas) AS nazwa_gru,
       (SELECT g.id_gru FROM GRUPA g WHERE g.id_gru = m.id_gru_mas) AS id_gru,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       m.nr_fabryczny_mas AS nr_fabryczny_mas,
       m.rodzaj_mas AS rodzaj_mas,
       CASE m.rodzaj_mas WHEN 0 THEN 'Maszyna' WHEN 1 THEN 'Osprzęt'
                         WHEN 2 THEN 'Linia produkcyjna' WHEN 3 THEN 'Narzędzie'
                         ELSE '' END AS rodzaj_mas_text,
       (SELECT t.nazwa_tma FROM TYPMASZYNY t WHERE t.ID_TMA = m.id_tma_mas) AS nazwa_tma,
       (SELECT c.nazwa_cma FROM CZYNNOSCIMASZYNY c WHERE c.ID_CMA = m.id_cma_mas) AS nazwa_cma,
       m.data_wyc_mas AS data_wyc_mas
FROM MASZYNY m;

-- The group picker's list: the groups as stored.
CREATE VIEW qListaGrupaMaszyny AS
SELECT id_gru, nazwa_gru, opis_gru,
       cecha1_gru, cecha2_gru, cecha3_gru, cecha4_gru, cecha5_gru,
       cecha6_gru, cecha7_gru, cecha8_gru, cecha9_gru, cecha10_gru
FROM GRUPA;

-- One row per feature 1..10 of every machine: the group's feature name (the default
-- "Cecha I".."Cecha X" when blank or without a group) and the machine's value.
-- JEST_CECHA is -1 when the machine holds a non-blank value for the feature.
CREATE VIEW qMasCechy AS
SELECT m.id_mas AS id_mas,
       f.n AS kolejnosc,
       CASE WHEN trim(coalesce(CASE f.n
                    WHEN 1 THEN g.cecha1_gru WHEN 2 THEN g.cecha2_gru
                    WHEN 3 THEN g.cecha3_gru WHEN 4 THEN g.cecha4_gru
                    WHEN 5 THEN g.cecha5_gru WHEN 6 THEN g.cecha6_gru
                    WHEN 7 THEN g.cecha7_gru WHEN 8 THEN g.cecha8_gru
                    WHEN 9 THEN g.cecha9_gru ELSE g.cecha10_gru END, '')) = ''
            THEN f.domyslna
            ELSE CASE f.n
                    WHEN 1 THEN g.cecha1_gru WHEN 2 THEN g.cecha2_gru
                    WHEN 3 THEN g.cecha3_gru WHEN 4 THEN g.cecha4_gru
                    WHEN 5 THEN g.cecha5_gru WHEN 6 THEN g.cecha6_gru
                    WHEN 7 THEN g.cecha7_gru WHEN 8 THEN g.cecha8_gru
                    WHEN 9 THEN g.cecha9_gru ELSE g.cecha10_gru END
       END AS CECHA_NAZWA,
       CASE f.n
           WHEN 1 THEN m.cecha1_mas WHEN 2 THEN m.cecha2_mas
           WHEN 3 THEN m.cecha3_mas WHEN 4 THEN m.cecha4_mas
           WHEN 5 THEN m.cecha5_mas WHEN 6 THEN m.cecha6_mas
           WHEN 7 THEN m.cecha7_mas WHEN 8 THEN m.cecha8_mas
           WHEN 9 THEN m.cecha9_mas ELSE m.cecha10_mas END AS CECHA,
       CASE WHEN trim(coalesce(CASE f.n
                    WHEN 1 THEN m.cecha1_mas WHEN 2 THEN m.cecha2_mas
                    WHEN 3 THEN m.cecha3_mas WHEN 4 THEN m.cecha4_mas
                    WHEN 5 THEN m.cecha5_mas WHEN 6 THEN m.cecha6_mas
                    WHEN 7 THEN m.cecha7_mas WHEN 8 THEN m.cecha8_mas
                    WHEN 9 THEN m.cecha9_mas ELSE m.cecha10_mas END, '')) = ''
            THEN 0 ELSE -1 END AS JEST_CECHA
FROM MASZYNY m
CROSS JOIN (SELECT 1 AS n, 'Cecha I' AS domyslna UNION ALL SELECT 2, 'Cecha II'
            UNION ALL SELECT 3, 'Cecha III' UNION ALL SELECT 4, 'Cecha IV'
            UNION ALL SELECT 5, 'Cecha V' UNION ALL SELECT 6, 'Cecha VI'
            UNION ALL SELECT 7, 'Cecha VII' UNION ALL SELECT 8, 'Cecha VIII'
            UNION ALL SELECT 9, 'Cecha IX' UNION ALL SELECT 10, 'Cecha X') f
LEFT JOIN GRUPA g ON g.id_gru = m.id_gru_mas;

-- Certificates of the machines.
CREATE VIEW qMasCertyfikaty AS
SELECT id_cer, id_mas_cer, nazwa_cer, numer_cer
FROM CERTYFIKATY;

-- Locations of the machines, with the place's current name from the dictionary.
CREATE VIEW qMasLokalizacje AS
SELECT l.id_lok AS id_lok,
       l.id_mas_lok AS id_mas_lok,
       l.stala_lok AS stala_lok,
       l.miejsce_lok AS miejsce_lok,
       l.data_od_lok AS data_od_lok,
       l.data_do_lok AS data_do_lok,
       l.id_mie_lok AS id_mie_lok,
       mie.NAZWA_MIE AS NAZWA_MIE
FROM LOKALIZACJE l
LEFT JOIN MIEJSCA mie ON mie.ID_MIE = l.id_mie_lok;

-- Repairs of the machines with the reporting employee and the service firm.
CREATE VIEW qMasNaprawy AS
SELECT n.*,
       p.NAZWISKO_PRA AS nazwisko_pra,
       p.IMIE_PRA AS imie_pra,
       k.NAZWA_KNT AS nazwa_knt
FROM NAPRAWY n
LEFT JOIN PRACOWNICY p ON p.ID_PRA = n.id_pra_nap
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = n.fk_knt;

-- Accidents of the machines.
CREATE VIEW qMasWypadki AS
SELECT w.*
FROM WYPADKI w;

-- Trainings required for the machines.
CREATE VIEW qMasSzkolenia AS
SELECT ms.id_m2s AS id_m2s,
       ms.id_mas_m2s AS id_mas_m2s,
       ms.id_szk_m2s AS id_szk_m2s,
       s.id_szk AS id_szk,
       s.data_szk AS data_szk,
       s.data_koniec_szk AS data_koniec_szk,
       s.nazwa_szk AS nazwa_szk,
       s.prowadzacy_szk AS prowadzacy_szk,
       s.opis_szk AS opis_szk
FROM MAS2SZK ms
JOIN SZKOLENIA s ON s.id_szk = ms.id_szk_m2s;

-- Permissions attached to machines (employee permissions carry no machine id).
CREATE VIEW qMasUprawnienia AS
SELECT u.*
FROM UPRAWNIENIA u;

-- Parts that fit the machines, with the producer, the unit price and the stock left
-- (received minus issued quantities of the part over all warehouses).
CREATE VIEW qMasCzesci AS
SELECT mc.ID_M2C AS id_m2c,
       mc.ID_MAS_M2C AS id_mas_m2c,
       mc.ID_CZE_M2C AS id_cze_m2c,
       cz.ID_CZE AS id_cze,
       cz.KOD_CZE AS kod_cze,
       cz.NAZWA_CZE AS nazwa_cze,
       cz.NR_KAT_CZE AS nr_kat_cze,
       cz.OPIS_CZE AS opis_cze,
       cz.JEDNOSTKA_CZE AS jednostka_cze,
       cz.CENA_JEDNOSTKOWA AS cena_jednostkowa,
       coalesce((SELECT SUM(ppz.SZTUK_PPZ) FROM POZYCJE_PZ ppz
                 WHERE ppz.ID_CZE_PPZ = mc.ID_CZE_M2C), 0)
         - coalesce((SELECT SUM(pwz.SZTUK_PWZ) FROM POZYCJE_WZ pwz
                     WHERE pwz.ID_CZE_PWZ = mc.ID_CZE_M2C), 0) AS stan_czesci,
       k.KOD_KNT AS kod_knt,
       k.NAZWA_KNT AS nazwa_knt,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas
FROM MAS2CZE mc
LEFT JOIN CZESCI cz ON cz.ID_CZE = mc.ID_CZE_M2C
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = cz.FK_KNT
LEFT JOIN MASZYNY m ON m.id_mas = mc.ID_MAS_M2C;

-- Equipment attached to a machine: each link with the equipment's register data.
CREATE VIEW qMasOsprzet AS
SELECT mm.ID_M2M AS ID_M2M,
       mm.ID_MAS_M2M AS ID_MAS_M2M,
       mm.ID_OSP_M2M AS ID_OSP_M2M,
       mm.WYP_M2M AS WYP_M2M,
       m.id_mas AS id_mas,
       m.rodzaj_mas AS rodzaj_mas,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       m.nr_fabryczny_mas AS nr_fabryczny_mas,
       m.data_zakupu_mas AS data_zakupu_mas,
       m.data_odbioru_mas AS data_odbioru_mas,
       m.rok_produkcji_mas AS rok_produkcji_mas,
       m.opis_mas AS opis_mas
FROM MAS2MAS mm
LEFT JOIN MASZYNY m ON m.id_mas = mm.ID_OSP_M2M;

-- Machines a piece of equipment is attached to: each link with the machine's data.
CREATE VIEW qMasMas AS
SELECT mm.ID_M2M AS ID_M2M,
       mm.ID_MAS_M2M AS ID_MAS_M2M,
       mm.ID_OSP_M2M AS ID_OSP_M2M,
       mm.WYP_M2M AS WYP_M2M,
       m.id_mas AS id_mas,
       m.rodzaj_mas AS rodzaj_mas,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       m.nr_fabryczny_mas AS nr_fabryczny_mas,
       m.data_zakupu_mas AS data_zakupu_mas,
       m.data_odbioru_mas AS data_odbioru_mas,
       m.rok_produkcji_mas AS rok_produkcji_mas,
       m.opis_mas AS opis_mas
FROM MAS2MAS mm
LEFT JOIN MASZYNY m ON m.id_mas = mm.ID_MAS_M2M;

-- Insurance policies with the insurer's code and name.
CREATE VIEW qUbezpieczenia AS
SELECT u.ID_UBZ AS ID_UBZ,
       u.ID_MAS_UBZ AS ID_MAS_UBZ,
       u.ID_KNT_UBZ AS ID_KNT_UBZ,
       u.NUMER_POLISY_UBZ AS NUMER_POLISY_UBZ,
       u.DATA_OD_UBZ AS DATA_OD_UBZ,
       u.DATA_DO_UBZ AS DATA_DO_UBZ,
       u.KWOTA_UBZ AS KWOTA_UBZ,
       u.UWAGI_UBZ AS UWAGI_UBZ,
       k.KOD_KNT AS kod_knt,
       k.NAZWA_KNT AS nazwa_knt,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas
FROM UBEZPIECZENIA u
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = u.ID_KNT_UBZ
LEFT JOIN MASZYNY m ON m.id_mas = u.ID_MAS_UBZ;

-- One machine's printable data: the machine with its group (feature names defaulted to
-- "Cecha I".."Cecha X" when blank), type, task and manufacturer.
CREATE VIEW qPrintMaszyna AS
SELECT m.*,
       g.nazwa_gru AS nazwa_gru,
       g.opis_gru AS opis_gru,
       CASE WHEN trim(coalesce(g.cecha1_gru, '')) = '' THEN 'Cecha I' ELSE g.cecha1_gru END AS cecha1_gru,
       CASE WHEN trim(coalesce(g.cecha2_gru, '')) = '' THEN 'Cecha II' ELSE g.cecha2_gru END AS cecha2_gru,
       CASE WHEN trim(coalesce(g.cecha3_gru, '')) = '' THEN 'Cecha III' ELSE g.cecha3_gru END AS cecha3_gru,
       CASE WHEN trim(coalesce(g.cecha4_gru, '')) = '' THEN 'Cecha IV' ELSE g.cecha4_gru END AS cecha4_gru,
       CASE WHEN trim(coalesce(g.cecha5_gru, '')) = '' THEN 'Cecha V' ELSE g.cecha5_gru END AS cecha5_gru,
       CASE WHEN trim(coalesce(g.cecha6_gru, '')) = '' THEN 'Cecha VI' ELSE g.cecha6_gru END AS cecha6_gru,
       CASE WHEN trim(coalesce(g.cecha7_gru, '')) = '' THEN 'Cecha VII' ELSE g.cecha7_gru END AS cecha7_gru,
       CASE WHEN trim(coalesce(g.cecha8_gru, '')) = '' THEN 'Cecha VIII' ELSE g.cecha8_gru END AS cecha8_gru,
       CASE WHEN trim(coalesce(g.cecha9_gru, '')) = '' THEN 'Cecha IX' ELSE g.cecha9_gru END AS cecha9_gru,
       CASE WHEN trim(coalesce(g.cecha10_gru, '')) = '' THEN 'Cecha X' ELSE g.cecha10_gru END AS cecha10_gru,
       t.nazwa_tma AS nazwa_tma,
       t.opis_tma AS opis_tma,
       c.nazwa_cma AS nazwa_cma,
       c.opis_cma AS opis_cma,
       k.kod_knt AS kod_knt,
       k.nazwa_knt AS nazwa_knt,
       k.adres_knt AS adres_knt,
       k.osoba_knt AS osoba_knt,
       k.telefon_knt AS telefon_knt,
       k.nip_knt AS nip_knt,
       k.email_knt AS email_knt,
       k.opis_knt AS opis_knt
FROM MASZYNY m
LEFT JOIN GRUPA g ON g.id_gru = m.id_gru_mas
LEFT JOIN TYPMASZYNY t ON t.ID_TMA = m.id_tma_mas
LEFT JOIN CZYNNOSCIMASZYNY c ON c.ID_CMA = m.id_cma_mas
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = m.fk_knt;
