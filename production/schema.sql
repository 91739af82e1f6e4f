-- Production lines and downtime: the components of a line, line repairs and line
-- inspections (which group ordinary repairs and inspections of the line's machines),
-- events such as changeovers with their kinds, products and production orders.
-- A production line itself is a MASZYNY row of kind 2. Deleting a machine or a line
-- leaves the rows of these tables in place, so their machine ids are plain numbers.

-- Components of a production line: the line and a registered machine id. One row per
-- pair (checked by the program); a machine may belong to several lines.
CREATE TABLE LPR2MAS (
    ID_L2M INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_LPR_L2M INTEGER,
    ID_MID_L2M INTEGER
);
CREATE INDEX IX_LPR2MAS_ID_LPR_L2M ON LPR2MAS(ID_LPR_L2M);
CREATE INDEX IX_LPR2MAS_ID_MID_L2M ON LPR2MAS(ID_MID_L2M);

-- Line repairs; the machine repairs of a line repair name it in NAPRAWY.ID_NGR_NAP.
-- A new line repair is inserted with the line, the request (NULL when none), the
-- reporting employee and perhaps the damage moment only; the editor shows the rest
-- from these defaults before its first save: no downtime, not done, no cost.
CREATE TABLE NAPRAWY_GRUPY (
    ID_NGR INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MID_NGR INTEGER,
    ID_PRC_NGR INTEGER,
    DATA_USZKODZENIA_NGR DATETIME DEFAULT (datetime('now', 'localtime')),
    DATA_NAPRAWY_NGR DATETIME,
    OPIS_NGR TEXT COLLATE POLISH_NOCASE,
    -- minutes
    CZAS_PRZESTOJU_NGR INTEGER DEFAULT 0,
    WYKONANO_NGR BOOLEAN NOT NULL DEFAULT 0,
    -- entered by hand, not computed from the machine repairs
    KOSZT_CALKOWITY REAL DEFAULT 0,
    ID_ZGL_NGR INTEGER
);
CREATE INDEX IX_NAPRAWY_GRUPY_ID_MID_NGR ON NAPRAWY_GRUPY(ID_MID_NGR);
CREATE INDEX IX_NAPRAWY_GRUPY_ID_PRC_NGR ON NAPRAWY_GRUPY(ID_PRC_NGR);
CREATE INDEX IX_NAPRAWY_GRUPY_ID_ZGL_NGR ON NAPRAWY_GRUPY(ID_ZGL_NGR);

-- Line inspections; the machine inspections of a line inspection name it in
-- PRZEGLADY.ID_PGR_PRZ. A new one is inserted with the line and the request only; the
-- defaults give inspection type 1, today as the planned date, no downtime and no cost.
-- Not done while DATA_WYK_PGR is NULL.
CREATE TABLE PRZEGLADY_GRUPY (
    ID_PGR INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MID_PGR INTEGER,
    ID_TPR_PGR INTEGER DEFAULT 1,
    DATA_PLAN_PGR DATETIME DEFAULT (date('now', 'localtime')),
    DATA_WYK_PGR DATETIME,
    OPIS_PGR TEXT COLLATE POLISH_NOCASE,
    -- minutes
    CZAS_PRZESTOJU_PGR INTEGER DEFAULT 0,
    -- entered by hand
    KOSZT_CALKOWITY REAL DEFAULT 0,
    ID_ZGL_PGR INTEGER
);
CREATE INDEX IX_PRZEGLADY_GRUPY_ID_MID_PGR ON PRZEGLADY_GRUPY(ID_MID_PGR);
CREATE INDEX IX_PRZEGLADY_GRUPY_ID_TPR_PGR ON PRZEGLADY_GRUPY(ID_TPR_PGR);
CREATE INDEX IX_PRZEGLADY_GRUPY_ID_ZGL_PGR ON PRZEGLADY_GRUPY(ID_ZGL_PGR);

-- Kinds of events (changeovers and others). Names need not be unique. A kind still
-- named by an event is not deleted.
CREATE TABLE PRZEZBROJENIA_RODZAJE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_PRD TEXT(255) COLLATE POLISH_NOCASE,
    OPIS_PRD TEXT COLLATE POLISH_NOCASE
);

-- Events on a machine, equipment item, tool or line, typically changeovers. The kind
-- may be NULL. The employee delete does not look at events, so the employee id is a
-- plain number. Durations in minutes.
CREATE TABLE PRZEZBROJENIA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FK_MAS_PRZEZ INTEGER,
    FK_PRA_PRZEZ INTEGER,
    FK_PRD_PRZEZ INTEGER REFERENCES PRZEZBROJENIA_RODZAJE(ID),
    DATA_PLAN_PRZEZ DATETIME,
    -- NULL while not done
    DATA_WYK_PRZEZ DATETIME,
    DATA_ZATRZYMANIA_PRZEZ DATETIME,
    POWOD_PRZEZ TEXT COLLATE POLISH_NOCASE,
    PARTIA_PRODUKTU_PRZEZ TEXT(255) COLLATE POLISH_NOCASE,
    PARAMETRY_PRZEZ TEXT COLLATE POLISH_NOCASE,
    UWAGI_PRZEZ TEXT COLLATE POLISH_NOCASE,
    CZAS_PRZEZ INTEGER DEFAULT 0,
    CZAS_PRZESTOJU_PRZEZ INTEGER DEFAULT 0
);
CREATE INDEX IX_PRZEZBROJENIA_FK_MAS_PRZEZ ON PRZEZBROJENIA(FK_MAS_PRZEZ);
CREATE INDEX IX_PRZEZBROJENIA_FK_PRA_PRZEZ ON PRZEZBROJENIA(FK_PRA_PRZEZ);
CREATE INDEX IX_PRZEZBROJENIA_FK_PRD_PRZEZ ON PRZEZBROJENIA(FK_PRD_PRZEZ);

-- Products: group 0 goods made in production, group 1 equipment issued to employees.
-- Codes are kept unique by the program. The default unit may be empty; a unit still
-- used by a product is not deleted, and a product still ordered is not deleted.
CREATE TABLE PRODUKTY (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD TEXT(255) COLLATE POLISH_NOCASE,
    NAZWA TEXT(255) COLLATE POLISH_NOCASE,
    FK_JM INTEGER REFERENCES JEDNOSTKI_MIARY(ID_JM),
    OPIS TEXT COLLATE POLISH_NOCASE,
    GRUPA_PROD INTEGER DEFAULT 0
);
CREATE INDEX IX_PRODUKTY_FK_JM ON PRODUKTY(FK_JM);
CREATE INDEX IX_PRODUKTY_GRUPA_PROD ON PRODUKTY(GRUPA_PROD);

-- Production orders. Codes are kept unique by the program (an empty code once). The
-- machine is NULL when none; the machine delete does not look at orders.
CREATE TABLE ZLECENIA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD_ZAMOWIENIA TEXT(50) COLLATE POLISH_NOCASE,
    FK_PRD INTEGER REFERENCES PRODUKTY(ID),
    FK_JM INTEGER REFERENCES JEDNOSTKI_MIARY(ID_JM),
    ILOSC REAL,
    DATA_ROZPOCZECIA DATETIME,
    OPIS TEXT COLLATE POLISH_NOCASE,
    ID_MAS_ZLC INTEGER
);
CREATE INDEX IX_ZLECENIA_FK_PRD ON ZLECENIA(FK_PRD);
CREATE INDEX IX_ZLECENIA_FK_JM ON ZLECENIA(FK_JM);
CREATE INDEX IX_ZLECENIA_ID_MAS_ZLC ON ZLECENIA(ID_MAS_ZLC);

-- Saved queries. Durations in words are written "D d. G godz. M min." from minutes.

-- Components of production lines with the component machine's columns. A component
-- whose machine was deleted is still listed, so that it can be removed.
CREATE VIEW qMaszynyLpr AS
SELECT l.ID_L2M AS ID_L2M,
       l.ID_LPR_L2M AS ID_LPR_L2M,
       l.ID_MID_L2M AS ID_MID_L2M,
       m.*
FROM LPR2MAS l
LEFT JOIN MASZYNY m ON m.id_mas = l.ID_MID_L2M;

-- Machine repairs that belong to a line repair, with that line repair's line, the
-- machine and the service firm.
CREATE VIEW qNapLpr AS
SELECT n.*,
       g.ID_MID_NGR AS ID_MID_NGR,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       k.NAZWA_KNT AS nazwa_knt,
       k.KOD_KNT AS kod_knt
FROM NAPRAWY n
JOIN NAPRAWY_GRUPY g ON g.ID_NGR = n.ID_NGR_NAP
LEFT JOIN MASZYNY m ON m.id_mas = n.ID_MAS_NAP
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = n.FK_KNT;

-- Machine inspections that belong to a line inspection, with that line inspection's
-- line, the machine and the performing firm.
CREATE VIEW qPrzLpr AS
SELECT p.*,
       g.ID_MID_PGR AS ID_MID_PGR,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       k.NAZWA_KNT AS nazwa_knt,
       k.KOD_KNT AS kod_knt
FROM PRZEGLADY p
JOIN PRZEGLADY_GRUPY g ON g.ID_PGR = p.ID_PGR_PRZ
LEFT JOIN MASZYNY m ON m.id_mas = p.ID_MAS_PRZ
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = p.FK_KNT;

-- Line repairs with totals over their machine repairs (costs, repair minutes, count),
-- the reporting employee, the request number and the durations in words. The totals are
-- read per line repair, so that a line's list does not sum every grouped repair first.
CREATE VIEW qNaprawy_grupy AS
SELECT g.*,
       coalesce((SELECT SUM(n.KOSZT_NAP) FROM NAPRAWY n
                 WHERE n.ID_NGR_NAP = g.ID_NGR), 0) AS KOSZT_NAP_SUM,
       coalesce((SELECT SUM(n.KOSZT_CZESCI_NAP) FROM NAPRAWY n
                 WHERE n.ID_NGR_NAP = g.ID_NGR), 0) AS KOSZT_CZESCI_NAP_SUM,
       coalesce((SELECT SUM(n.KOSZT_ROB_NAP) FROM NAPRAWY n
                 WHERE n.ID_NGR_NAP = g.ID_NGR), 0) AS KOSZT_ROB_NAP_SUM,
       coalesce((SELECT SUM(n.KOSZT_FAK_NAP) FROM NAPRAWY n
                 WHERE n.ID_NGR_NAP = g.ID_NGR), 0) AS KOSZT_FAK_NAP_SUM,
       coalesce((SELECT SUM(CAST(n.CZAS_NAP AS INTEGER)) FROM NAPRAWY n
                 WHERE n.ID_NGR_NAP = g.ID_NGR), 0) AS CZAS_NAP_SUM,
       (SELECT COUNT(*) FROM NAPRAWY n WHERE n.ID_NGR_NAP = g.ID_NGR) AS ILE_NAP_SUM,
       coalesce((SELECT coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
                 FROM PRACOWNICY p WHERE p.ID_PRA = g.ID_PRC_NGR), '')
           AS PRACOWNIK_ZGLASZAJACY_TXT,
       (SELECT z.NR_ZGLOSZENIA_ZGL FROM ZGLOSZENIE z WHERE z.ID_ZGL = g.ID_ZGL_NGR)
           AS nr_zgloszenia_zgl,
       (coalesce((SELECT SUM(CAST(n.CZAS_NAP AS INTEGER)) FROM NAPRAWY n
                  WHERE n.ID_NGR_NAP = g.ID_NGR), 0) / 1440) || ' d. '
       || ((coalesce((SELECT SUM(CAST(n.CZAS_NAP AS INTEGER)) FROM NAPRAWY n
                      WHERE n.ID_NGR_NAP = g.ID_NGR), 0) % 1440) / 60) || ' godz. '
       || (coalesce((SELECT SUM(CAST(n.CZAS_NAP AS INTEGER)) FROM NAPRAWY n
                     WHERE n.ID_NGR_NAP = g.ID_NGR), 0) % 60) || ' min.' AS CZAS_NGR_TXT,
       (CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) / 1440) || ' d. '
       || ((CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) % 60) || ' min.' AS CZAS_PRZESTOJU_NGR_TXT
FROM NAPRAWY_GRUPY g;

-- Line inspections with totals over their machine inspections (costs, media of those
-- inspections, inspection minutes, count), the inspection type, the request number
-- and the durations in words. ID_PGR_PRZ is the key the machine inspections link by.
-- The totals are read per line inspection, so that a line's list does not sum every
-- grouped inspection first.
CREATE VIEW qPrzeglady_grupy AS
SELECT g.*,
       g.ID_PGR AS ID_PGR_PRZ,
       (SELECT t.NAZWA_TPRZ FROM TYPPRZEGLADU t WHERE t.ID_TPRZ = g.ID_TPR_PGR) AS nazwa_tprz,
       coalesce((SELECT SUM(p.KOSZT_PRZ) FROM PRZEGLADY p
                 WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) AS KOSZT_PRZ_SUM,
       coalesce((SELECT SUM(p.KOSZT_CZESCI_PRZ) FROM PRZEGLADY p
                 WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) AS KOSZT_CZESCI_PRZ_SUM,
       coalesce((SELECT SUM(p.KOSZT_ROB_PRZ) FROM PRZEGLADY p
                 WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) AS KOSZT_ROB_PRZ_SUM,
       coalesce((SELECT SUM(p.KOSZT_FAK_PRZ) FROM PRZEGLADY p
                 WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) AS KOSZT_FAK_PRZ_SUM,
       coalesce((SELECT SUM(e.WARTOSC_MED) FROM PRZEGLADY p
                 JOIN MEDIA e ON e.ID_PRZ_MED = p.ID_PRZ
                 WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) AS KOSZT_MED_PRZ_SUM,
       coalesce((SELECT SUM(CAST(p.CZAS_PRZ AS INTEGER)) FROM PRZEGLADY p
                 WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) AS CZAS_PRZ_SUM,
       (SELECT COUNT(*) FROM PRZEGLADY p WHERE p.ID_PGR_PRZ = g.ID_PGR) AS ILE_PRZ_SUM,
       (SELECT z.NR_ZGLOSZENIA_ZGL FROM ZGLOSZENIE z WHERE z.ID_ZGL = g.ID_ZGL_PGR)
           AS nr_zgloszenia_zgl,
       (CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) / 1440) || ' d. '
       || ((CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) % 60) || ' min.' AS CZAS_PRZEGLADU_PGR_TXT,
       (coalesce((SELECT SUM(CAST(p.CZAS_PRZ AS INTEGER)) FROM PRZEGLADY p
                  WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) / 1440) || ' d. '
       || ((coalesce((SELECT SUM(CAST(p.CZAS_PRZ AS INTEGER)) FROM PRZEGLADY p
                  WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) % 1440) / 60) || ' godz. '
       || (coalesce((SELECT SUM(CAST(p.CZAS_PRZ AS INTEGER)) FROM PRZEGLADY p
                  WHERE p.ID_PGR_PRZ = g.ID_PGR), 0) % 60) || ' min.' AS czas_pgr_txt
FROM PRZEGLADY_GRUPY g;

-- Events with the device, the employee, the kind (may be none), the durations in
-- words and whether the event was done.
CREATE VIEW qPrzezbrojenia AS
SELECT e.*,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       p.KOD_PRA AS kod_pra,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END AS pracownik,
       r.NAZWA_PRD AS NAZWA_PRD,
       (CAST(e.CZAS_PRZEZ AS INTEGER) / 1440) || ' d. '
       || ((CAST(e.CZAS_PRZEZ AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(e.CZAS_PRZEZ AS INTEGER) % 60) || ' min.' AS CZAS_PRZEZ_TXT,
       (CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) / 1440) || ' d. '
       || ((CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) % 60) || ' min.' AS CZAS_PRZESTOJU_PRZEZ_TXT,
       CASE WHEN e.DATA_WYK_PRZEZ IS NOT NULL THEN 'Wykonane'
            ELSE 'Zaplanowane' END AS STATUS_WYKONANIA
FROM PRZEZBROJENIA e
LEFT JOIN MASZYNY m ON m.id_mas = e.FK_MAS_PRZEZ
LEFT JOIN PRACOWNICY p ON p.ID_PRA = e.FK_PRA_PRZEZ
LEFT JOIN PRZEZBROJENIA_RODZAJE r ON r.ID = e.FK_PRD_PRZEZ;

-- Downtime: one row per stoppage: per repair, inspection or event with downtime minutes
-- above 0, and per line repair and line inspection with downtime (a row of the line
-- itself). The machine repairs and inspections of a line repair or inspection carry the
-- line's downtime too and are left out, so that no count or sum over the rows takes one
-- stoppage twice. The date is the stop date, else the
-- damage or done date, else the planned date. LPR_KOD is the code of the line the row
-- belongs to. REK_* count the row as a repair, inspection or event and rek_czas_pos_*
-- hold its minutes under that kind (0 otherwise), for totals. Each column has one type over
-- the five parts, so that a list ordered by the date merges the parts, each read in that
-- order from its downtime index, and shows its first rows without sorting them all.
CREATE INDEX IX_PRZEZBROJENIA_PRZESTOJ ON PRZEZBROJENIA(coalesce(DATA_ZATRZYMANIA_PRZEZ, DATA_WYK_PRZEZ, DATA_PLAN_PRZEZ)) WHERE CAST(CZAS_PRZESTOJU_PRZEZ AS INTEGER) > 0;
CREATE INDEX IX_NAPRAWY_GRUPY_PRZESTOJ ON NAPRAWY_GRUPY(coalesce(DATA_USZKODZENIA_NGR, DATA_NAPRAWY_NGR)) WHERE CAST(CZAS_PRZESTOJU_NGR AS INTEGER) > 0;
CREATE INDEX IX_PRZEGLADY_GRUPY_PRZESTOJ ON PRZEGLADY_GRUPY(coalesce(DATA_WYK_PGR, DATA_PLAN_PGR)) WHERE CAST(CZAS_PRZESTOJU_PGR AS INTEGER) > 0;
CREATE VIEW qPrzestoje AS
SELECT n.ID_NAP AS numer,
       'Naprawa' AS rodzaj,
       coalesce(n.DATA_ZATRZYMANIA_NAP, n.DATA_USZKODZENIA_NAP, n.DATA_NAPRAWY_NAP) AS data,
       CAST(n.CZAS_POS_NAP AS INTEGER) AS czas_postoju,
       (CAST(n.CZAS_POS_NAP AS INTEGER) / 1440) || ' d. '
       || ((CAST(n.CZAS_POS_NAP AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(n.CZAS_POS_NAP AS INTEGER) % 60) || ' min.' AS czas_postoju_txt,
       n.ID_MAS_NAP AS id_mas,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       n.ID_PRA_NAP AS id_pra_zglaszajacy,
       p.KOD_PRA AS kod_pra,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END AS pracownik,
       n.PRZYCZYNA_USZKODZENIA_NAP AS przyczyna_naprawy,
       CAST(NULL AS TEXT) AS typ_przegladu,
       CAST(NULL AS TEXT) AS RODZAJ_ZDARZENIA,
       lm.kod_mas AS LPR_KOD,
       1 AS REK_NAPRAWA,
       0 AS REK_PRZEGLAD,
       0 AS REK_ZDARZENIE,
       CAST(n.CZAS_POS_NAP AS INTEGER) AS rek_czas_pos_nap,
       CAST(0 AS INTEGER) AS rek_czas_pos_prz,
       CAST(0 AS INTEGER) AS rek_czas_pos_zda
FROM NAPRAWY n
LEFT JOIN MASZYNY m ON m.id_mas = n.ID_MAS_NAP
LEFT JOIN PRACOWNICY p ON p.ID_PRA = n.ID_PRA_NAP
LEFT JOIN NAPRAWY_GRUPY g ON g.ID_NGR = n.ID_NGR_NAP
LEFT JOIN MASZYNY lm ON lm.id_mas = g.ID_MID_NGR
WHERE CAST(n.CZAS_POS_NAP AS INTEGER) > 0
  AND g.ID_NGR IS NULL
UNION ALL
SELECT pz.ID_PRZ,
       'Przegląd',
       coalesce(pz.DATA_ZATRZYMANIA_PRZ, pz.DATA_WYK_PRZ, pz.DATA_NASTEPNEGO_PRZ),
       CAST(pz.CZAS_POS_PRZ AS INTEGER),
       (CAST(pz.CZAS_POS_PRZ AS INTEGER) / 1440) || ' d. '
       || ((CAST(pz.CZAS_POS_PRZ AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(pz.CZAS_POS_PRZ AS INTEGER) % 60) || ' min.',
       pz.ID_MAS_PRZ,
       m.kod_mas,
       m.nazwa_mas,
       CAST(NULL AS INTEGER),
       CAST(NULL AS TEXT),
       '',
       CAST(NULL AS TEXT),
       t.NAZWA_TPRZ,
       CAST(NULL AS TEXT),
       lm.kod_mas,
       0, 1, 0,
       CAST(0 AS INTEGER), CAST(pz.CZAS_POS_PRZ AS INTEGER), CAST(0 AS INTEGER)
FROM PRZEGLADY pz
LEFT JOIN MASZYNY m ON m.id_mas = pz.ID_MAS_PRZ
LEFT JOIN TYPPRZEGLADU t ON t.ID_TPRZ = pz.ID_TPRZ_PRZ
LEFT JOIN PRZEGLADY_GRUPY g ON g.ID_PGR = pz.ID_PGR_PRZ
LEFT JOIN MASZYNY lm ON lm.id_mas = g.ID_MID_PGR
WHERE CAST(pz.CZAS_POS_PRZ AS INTEGER) > 0
  AND g.ID_PGR IS NULL
UNION ALL
SELECT e.ID,
       'Zdarzenie',
       coalesce(e.DATA_ZATRZYMANIA_PRZEZ, e.DATA_WYK_PRZEZ, e.DATA_PLAN_PRZEZ),
       CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER),
       (CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) / 1440) || ' d. '
       || ((CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) % 60) || ' min.',
       e.FK_MAS_PRZEZ,
       m.kod_mas,
       m.nazwa_mas,
       e.FK_PRA_PRZEZ,
       p.KOD_PRA,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END,
       CAST(NULL AS TEXT),
       CAST(NULL AS TEXT),
       r.NAZWA_PRD,
       CAST(CASE WHEN m.rodzaj_mas = 2 THEN m.kod_mas END AS TEXT),
       0, 0, 1,
       CAST(0 AS INTEGER), CAST(0 AS INTEGER), CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER)
FROM PRZEZBROJENIA e
LEFT JOIN MASZYNY m ON m.id_mas = e.FK_MAS_PRZEZ
LEFT JOIN PRACOWNICY p ON p.ID_PRA = e.FK_PRA_PRZEZ
LEFT JOIN PRZEZBROJENIA_RODZAJE r ON r.ID = e.FK_PRD_PRZEZ
WHERE CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) > 0
UNION ALL
SELECT g.ID_NGR,
       'Naprawa linii produkcyjnej',
       coalesce(g.DATA_USZKODZENIA_NGR, g.DATA_NAPRAWY_NGR),
       CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER),
       (CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) / 1440) || ' d. '
       || ((CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) % 60) || ' min.',
       g.ID_MID_NGR,
       m.kod_mas,
       m.nazwa_mas,
       g.ID_PRC_NGR,
       p.KOD_PRA,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END,
       g.OPIS_NGR,
       CAST(NULL AS TEXT),
       CAST(NULL AS TEXT),
       m.kod_mas,
       1, 0, 0,
       CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER), CAST(0 AS INTEGER), CAST(0 AS INTEGER)
FROM NAPRAWY_GRUPY g
LEFT JOIN MASZYNY m ON m.id_mas = g.ID_MID_NGR
LEFT JOIN PRACOWNICY p ON p.ID_PRA = g.ID_PRC_NGR
WHERE CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) > 0
UNION ALL
SELECT g.ID_PGR,
       'Przegląd linii produkcyjnej',
       coalesce(g.DATA_WYK_PGR, g.DATA_PLAN_PGR),
       CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER),
       (CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) / 1440) || ' d. '
       || ((CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) % 60) || ' min.',
       g.ID_MID_PGR,
       m.kod_mas,
       m.nazwa_mas,
       CAST(NULL AS INTEGER),
       CAST(NULL AS TEXT),
       '',
       CAST(NULL AS TEXT),
       t.NAZWA_TPRZ,
       CAST(NULL AS TEXT),
       m.kod_mas,
       0, 1, 0,
       CAST(0 AS INTEGER), CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER), CAST(0 AS INTEGER)
FROM PRZEGLADY_GRUPY g
LEFT JOIN MASZYNY m ON m.id_mas = g.ID_MID_PGR
LEFT JOIN TYPPRZEGLADU t ON t.ID_TPRZ = g.ID_TPR_PGR
WHERE CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) > 0;

-- Products with the code of their default unit. Every product counts as active.
CREATE VIEW qProdukty AS
SELECT p.ID AS ID,
       p.KOD AS KOD,
       p.NAZWA AS NAZWA,
       p.FK_JM AS FK_JM,
       p.OPIS AS OPIS,
       p.GRUPA_PROD AS GRUPA_PROD,
       -1 AS AKTYWNY,
       jm.KOD_JM AS KOD_JM,
       jm.NAZWA_JM AS NAZWA_JM
FROM PRODUKTY p
LEFT JOIN JEDNOSTKI_MIARY jm ON jm.ID_JM = p.FK_JM;

-- Production orders with the product, the unit and the machine (NULL when none).
CREATE VIEW qZlecenia AS
SELECT z.*,
       p.KOD AS KOD,
       p.NAZWA AS NAZWA,
       jm.KOD_JM AS KOD_JM,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas
FROM ZLECENIA z
LEFT JOIN PRODUKTY p ON p.ID = z.FK_PRD
LEFT JOIN JEDNOSTKI_MIARY jm ON jm.ID_JM = z.FK_JM
LEFT JOIN MASZYNY m ON m.id_mas = z.ID_MAS_ZLC;
