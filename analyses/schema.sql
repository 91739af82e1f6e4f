-- Costs, operating hours and analyses: cost centres, the operating-hours register
-- with the activities of its machines, the work tables of the analysis charts and the
-- saved queries of the cost lists and charts.

-- Cost centres to which an issue of parts is charged (WZ.FK_CKS_WZ holds the ID).
CREATE TABLE CENTRUM_KOSZTOW (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD TEXT(255) COLLATE POLISH_NOCASE,
    UWAGI TEXT COLLATE POLISH_NOCASE
);

-- Activity types offered when an activity is entered; names kept in upper case and
-- unique by the pick list.
CREATE TABLE typdzialania (
    ID_TDZ INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_tdz TEXT(50) COLLATE POLISH_NOCASE,
    opis_tdz TEXT COLLATE POLISH_NOCASE
);

-- Units of work (hours, pieces, kilometres) of a machine under an employee on a day.
-- One row per machine, employee and day is kept by the hours card, which looks the
-- row up before writing; the key is never read.
CREATE TABLE REJESTR (
    ID_REJ INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_rej INTEGER,
    id_pra_rej INTEGER,
    data_rej DATETIME,
    ilosc_rej REAL
);

-- Also covers the machine list's sum of each machine's register.
CREATE INDEX IX_REJESTR_ID_MAS_REJ ON REJESTR(id_mas_rej, data_rej, ilosc_rej);
CREATE INDEX IX_REJESTR_ID_PRA_REJ ON REJESTR(id_pra_rej);

-- Maintenance activities of a machine in the register, due after a number of units
-- (once, or every time that number is added when periodic).
-- powiadomienie_dzi: the cycle already notified; the editor never writes it, so a new
-- activity must read 0 (none). wykonac_dzi: set when a notification is created,
-- cleared by the user; the editor does not write it for a new activity.
CREATE TABLE DZIALANIA (
    ID_DZI INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_dzi INTEGER,
    nazwa_dzi TEXT(50) COLLATE POLISH_NOCASE,
    okresowe_dzi BOOLEAN NOT NULL DEFAULT 0,
    przeg_po_dzi INTEGER,
    jednostka_dzi TEXT(20) COLLATE POLISH_NOCASE,
    przyp_od_dzi INTEGER,
    przyp_do_dzi INTEGER,
    powiadomienie_dzi INTEGER NOT NULL DEFAULT 0,
    wykonac_dzi BOOLEAN NOT NULL DEFAULT 0,
    opis_dzi TEXT(255) COLLATE POLISH_NOCASE,
    data_zm DATETIME,
    login_zm TEXT(50) COLLATE POLISH_NOCASE
);

CREATE INDEX IX_DZIALANIA_ID_MAS_DZI ON DZIALANIA(id_mas_dzi);

-- Work table of the time-series charts: one row per day of the analysed period,
-- emptied and refilled by the analyses module.
CREATE TABLE ANALIZY_DATY (
    ID_ADT INTEGER PRIMARY KEY AUTOINCREMENT,
    DATA_ADT DATETIME
);

-- Work table of the cost charts: a copy of the cost of the chosen machines' repairs (TYP_ASK 0,
-- ID_ASK = repair id) and inspections (TYP_ASK 1, ID_ASK = inspection id) of the analysed
-- period with their day, refilled each time the charts tab is entered.
CREATE TABLE ANALIZY_SUMA_KOSZTOW (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TYP_ASK INTEGER,
    ID_ASK INTEGER,
    DATA_KOSZTU_ASK DATETIME,
    KOSZT_ASK REAL,
    ID_MAS_ASK INTEGER
);

CREATE INDEX IX_ANALIZY_SUMA_KOSZTOW_ID_MAS_ASK ON ANALIZY_SUMA_KOSZTOW(ID_MAS_ASK);

-- Machines chosen for the analysis charts (the same rows and columns as the list of
-- available machines).
CREATE VIEW qMasMaszyny2 AS
SELECT
    mas.id_mas AS id_mas,
    mas.kod_mas AS kod_mas,
    mas.nazwa_mas AS nazwa_mas,
    gru.nazwa_gru AS nazwa_gru,
    tma.nazwa_tma AS nazwa_tma,
    mas.nr_fabryczny_mas AS nr_fabryczny_mas,
    mas.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
    mas.rok_produkcji_mas AS rok_produkcji_mas,
    mas.data_zakupu_mas AS data_zakupu_mas,
    mas.data_odbioru_mas AS data_odbioru_mas,
    mas.rodzaj_mas AS rodzaj_mas
FROM MASZYNY mas
LEFT JOIN GRUPA gru ON gru.id_gru = mas.id_gru_mas
LEFT JOIN TYPMASZYNY tma ON tma.id_tma = mas.id_tma_mas;

-- Operating units of a machine per day: the sum over all employees of the register.
CREATE VIEW qRejestrMasIlosc AS
SELECT
    rej.id_mas_rej AS ID_MAS,
    date(rej.data_rej) AS DATA,
    total(rej.ilosc_rej) AS ILOSC_GODZIN,
    mas.kod_mas AS KOD_MAS,
    mas.nazwa_mas AS NAZWA_MAS
FROM REJESTR rej
LEFT JOIN MASZYNY mas ON mas.id_mas = rej.id_mas_rej
WHERE rej.data_rej IS NOT NULL
GROUP BY rej.id_mas_rej, date(rej.data_rej), mas.kod_mas, mas.nazwa_mas;

-- Downtime hours of a machine per day, counted by the usage coefficient: the downtime
-- of repairs on their repair day and of done inspections on the day they were done.
CREATE VIEW qAnlKosztyDataMas AS
SELECT
    pos.ID_MAS AS ID_MAS,
    pos.DATA AS DATA,
    total(pos.MINUTY) / 60.0 AS czas_godz_sum,
    mas.kod_mas AS KOD_MAS,
    mas.nazwa_mas AS NAZWA_MAS
FROM (
    SELECT id_mas_nap AS ID_MAS, date(data_naprawy_nap) AS DATA,
           coalesce(czas_pos_nap, 0) AS MINUTY
    FROM NAPRAWY
    WHERE data_naprawy_nap IS NOT NULL
    UNION ALL
    SELECT ID_MAS_PRZ, date(DATA_WYK_PRZ), coalesce(CZAS_POS_PRZ, 0)
    FROM PRZEGLADY
    WHERE DATA_WYK_PRZ IS NOT NULL
) pos
LEFT JOIN MASZYNY mas ON mas.id_mas = pos.ID_MAS
GROUP BY pos.ID_MAS, pos.DATA, mas.kod_mas, mas.nazwa_mas;

-- The rows of the costs module: every repair and every inspection with what its list shows
-- and searches (the machine, its kind and group, the production line's code and the time as
-- text, as qNapNaprawy and qPrzPrzeglady give them). Only the machine is joined; the group
-- and the line are read per row. A join to a table of one or two rows is scanned once
-- ANALYZE has counted them, and with a few such joins the planner sorts the list by date
-- whole rather than reading it from the date index.
CREATE VIEW qKosztyNaprawy AS
SELECT n.*,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.rodzaj_mas AS rodzaj_mas,
       CASE m.rodzaj_mas WHEN 0 THEN 'Maszyna' WHEN 1 THEN 'Osprzęt'
                         WHEN 2 THEN 'Linia produkcyjna' WHEN 3 THEN 'Narzędzie'
                         ELSE '' END AS rodzaj_mas_text,
       (SELECT g.nazwa_gru FROM GRUPA g WHERE g.id_gru = m.id_gru_mas) AS nazwa_gru,
       (SELECT lpr.kod_mas FROM NAPRAWY_GRUPY ng JOIN MASZYNY lpr ON lpr.id_mas = ng.ID_MID_NGR
         WHERE ng.ID_NGR = n.ID_NGR_NAP) AS kod_lpr,
       CASE WHEN CAST(coalesce(n.czas_nap, 0) AS INTEGER) >= 1440
            THEN (CAST(coalesce(n.czas_nap, 0) AS INTEGER) / 1440) || 'dni ' ELSE '' END
       || CASE WHEN CAST(coalesce(n.czas_nap, 0) AS INTEGER) >= 60
            THEN ((CAST(coalesce(n.czas_nap, 0) AS INTEGER) % 1440) / 60) || 'godz ' ELSE '' END
       || CASE WHEN CAST(coalesce(n.czas_nap, 0) AS INTEGER) > 0
            THEN (CAST(coalesce(n.czas_nap, 0) AS INTEGER) % 60) || 'min ' ELSE '' END AS czas_nap2
FROM NAPRAWY n
LEFT JOIN MASZYNY m ON m.id_mas = n.id_mas_nap;

CREATE VIEW qKosztyPrzeglady AS
SELECT p.*,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.rodzaj_mas AS rodzaj_mas,
       CASE m.rodzaj_mas WHEN 0 THEN 'Maszyna' WHEN 1 THEN 'Osprzęt'
                         WHEN 2 THEN 'Linia produkcyjna' WHEN 3 THEN 'Narzędzie'
                         ELSE '' END AS rodzaj_mas_text,
       (SELECT g.nazwa_gru FROM GRUPA g WHERE g.id_gru = m.id_gru_mas) AS nazwa_gru,
       (SELECT lpr.kod_mas FROM PRZEGLADY_GRUPY pg JOIN MASZYNY lpr ON lpr.id_mas = pg.ID_MID_PGR
         WHERE pg.ID_PGR = p.ID_PGR_PRZ) AS kod_lpr,
       CASE WHEN CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) >= 1440
            THEN (CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) / 1440) || 'dni ' ELSE '' END
       || CASE WHEN CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) >= 60
            THEN ((CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) % 1440) / 60) || 'godz ' ELSE '' END
       || CASE WHEN CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) > 0
            THEN (CAST(coalesce(p.CZAS_PRZ, 0) AS INTEGER) % 60) || 'min ' ELSE '' END AS czas_prz2
FROM PRZEGLADY p
LEFT JOIN MASZYNY m ON m.id_mas = p.ID_MAS_PRZ;

-- Repairs with their kind of defect; a repair without a defect kind shows "(brak)".
CREATE VIEW qNaprawyAnalizy AS
SELECT
    nap.id_nap AS id_nap,
    nap.id_mas_nap AS ID_MAS_NAP,
    nap.data_naprawy_nap AS data_naprawy_nap,
    nap.fk_urd_nap AS fk_urd_nap,
    coalesce(urd.KOD_URD, '(brak)') AS kod_urd,
    coalesce(urd.NAZWA_URD, '(brak)') AS nazwa_urd
FROM NAPRAWY nap
LEFT JOIN USTERKI_RODZAJE urd ON urd.ID = nap.fk_urd_nap;

-- The employee cost list narrows qKosztyPracownicy to one employee: each performer
-- slot of a repair or inspection is found by its employee through these. Only the records
-- with an employee in the slot are indexed, so that the statistics of ANALYZE describe them
-- and not the many records with the slot empty (which would make the planner scan).
CREATE INDEX IX_NAPRAWY_WYK1 ON NAPRAWY(coalesce(ID_WYK1_NAP, 0)) WHERE coalesce(ID_WYK1_NAP, 0) <> 0;
CREATE INDEX IX_NAPRAWY_WYK2 ON NAPRAWY(coalesce(ID_WYK2_NAP, 0)) WHERE coalesce(ID_WYK2_NAP, 0) <> 0;
CREATE INDEX IX_NAPRAWY_WYK3 ON NAPRAWY(coalesce(ID_WYK3_NAP, 0)) WHERE coalesce(ID_WYK3_NAP, 0) <> 0;
CREATE INDEX IX_NAPRAWY_WYK4 ON NAPRAWY(coalesce(ID_WYK4_NAP, 0)) WHERE coalesce(ID_WYK4_NAP, 0) <> 0;
CREATE INDEX IX_NAPRAWY_WYK5 ON NAPRAWY(coalesce(ID_WYK5_NAP, 0)) WHERE coalesce(ID_WYK5_NAP, 0) <> 0;
CREATE INDEX IX_PRZEGLADY_WYK1 ON PRZEGLADY(coalesce(ID_WYK1_PRZ, 0)) WHERE coalesce(ID_WYK1_PRZ, 0) <> 0;
CREATE INDEX IX_PRZEGLADY_WYK2 ON PRZEGLADY(coalesce(ID_WYK2_PRZ, 0)) WHERE coalesce(ID_WYK2_PRZ, 0) <> 0;
CREATE INDEX IX_PRZEGLADY_WYK3 ON PRZEGLADY(coalesce(ID_WYK3_PRZ, 0)) WHERE coalesce(ID_WYK3_PRZ, 0) <> 0;
CREATE INDEX IX_PRZEGLADY_WYK4 ON PRZEGLADY(coalesce(ID_WYK4_PRZ, 0)) WHERE coalesce(ID_WYK4_PRZ, 0) <> 0;
CREATE INDEX IX_PRZEGLADY_WYK5 ON PRZEGLADY(coalesce(ID_WYK5_PRZ, 0)) WHERE coalesce(ID_WYK5_PRZ, 0) <> 0;

-- Employees' work on repairs ('N') and inspections ('P'): one row per filled performer
-- row (I to V) of a record, each slot read in two parts: the records with an employee in
-- it (found by the indexes above) and those with a name only (ID_WYK 0, a part that a
-- condition on an employee skips unread). An inspection is dated by its planned date, as
-- in the costs list. The employee's labour cost is minutes x hourly rate / 60 + the row's pay
-- amount; a performer that is no employee has rate 0. CZAS_TXT writes the minutes as
-- days, hours and minutes ("1 dni  2 godz  5 min"), empty for 0.
CREATE VIEW qKosztyPracownicy AS
SELECT
    w.ID AS ID,
    w.TYP AS TYP,
    CASE w.TYP WHEN 'N' THEN 'Naprawa' ELSE 'Przegląd' END AS TYP_TXT,
    w.DATA AS DATA,
    w.ID_WYK AS ID_WYK,
    CASE WHEN pra.id_pra IS NULL THEN w.OSOBA
         ELSE coalesce(pra.nazwisko_pra, '') || ' ' || coalesce(pra.imie_pra, '')
    END AS WYK_TXT,
    w.OSOBA AS pracownik,
    coalesce(pra.systemowy, 0) AS systemowy,
    pra.stawka_rbh_pra AS stawka_rbh_pra,
    w.ID_MAS AS ID_MAS,
    mas.kod_mas AS kod_mas,
    mas.nazwa_mas AS nazwa_mas,
    w.MINUTY * coalesce(pra.stawka_rbh_pra, 0) / 60.0 + coalesce(w.KWOTA, 0) AS KOSZT_SZAC_PRAC,
    coalesce(w.KOSZT_ROB, 0) AS KOSZT_ROB_ALL,
    coalesce(w.KOSZT, 0) AS KOSZT_ALL,
    w.MINUTY AS CZAS,
    CASE WHEN w.MINUTY / 1440 <> 0 THEN (w.MINUTY / 1440) || ' dni  ' ELSE '' END
    || CASE WHEN w.MINUTY / 60 <> 0 THEN ((w.MINUTY % 1440) / 60) || ' godz  ' ELSE '' END
    || CASE WHEN w.MINUTY % 60 <> 0 THEN (w.MINUTY % 60) || ' min' ELSE '' END AS CZAS_TXT,
    CAST(coalesce(w.DOLICZ, 0) AS INTEGER) AS DOLICZ
FROM (
    SELECT u.*, CAST(coalesce(u.CZAS, 0) AS INTEGER) AS MINUTY
    FROM (
        SELECT id_nap AS ID, 'N' AS TYP, data_naprawy_nap AS DATA, id_mas_nap AS ID_MAS,
               coalesce(ID_WYK1_NAP, 0) AS ID_WYK, osoba_nap AS OSOBA,
               czas_wykonawca1_nap AS CZAS, dolicz_czas_wykonawca1_nap AS DOLICZ,
               KWOTAPRA1_NAP AS KWOTA, koszt_rob_nap AS KOSZT_ROB, koszt_nap AS KOSZT
        FROM NAPRAWY
        WHERE coalesce(ID_WYK1_NAP, 0) <> 0
          AND (coalesce(ID_WYK1_NAP, 0) > 0 OR trim(coalesce(osoba_nap, '')) <> '')
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               0, osoba_nap,
               czas_wykonawca1_nap, dolicz_czas_wykonawca1_nap,
               KWOTAPRA1_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK1_NAP, 0) = 0 AND trim(coalesce(osoba_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK2_NAP, 0), wykonawca2_nap,
               czas_wykonawca2_nap, dolicz_czas_wykonawca2_nap,
               KWOTAPRA2_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK2_NAP, 0) <> 0
          AND (coalesce(ID_WYK2_NAP, 0) > 0 OR trim(coalesce(wykonawca2_nap, '')) <> '')
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               0, wykonawca2_nap,
               czas_wykonawca2_nap, dolicz_czas_wykonawca2_nap,
               KWOTAPRA2_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK2_NAP, 0) = 0 AND trim(coalesce(wykonawca2_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK3_NAP, 0), wykonawca3_nap,
               czas_wykonawca3_nap, dolicz_czas_wykonawca3_nap,
               KWOTAPRA3_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK3_NAP, 0) <> 0
          AND (coalesce(ID_WYK3_NAP, 0) > 0 OR trim(coalesce(wykonawca3_nap, '')) <> '')
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               0, wykonawca3_nap,
               czas_wykonawca3_nap, dolicz_czas_wykonawca3_nap,
               KWOTAPRA3_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK3_NAP, 0) = 0 AND trim(coalesce(wykonawca3_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK4_NAP, 0), wykonawca4_nap,
               czas_wykonawca4_nap, dolicz_czas_wykonawca4_nap,
               KWOTAPRA4_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK4_NAP, 0) <> 0
          AND (coalesce(ID_WYK4_NAP, 0) > 0 OR trim(coalesce(wykonawca4_nap, '')) <> '')
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               0, wykonawca4_nap,
               czas_wykonawca4_nap, dolicz_czas_wykonawca4_nap,
               KWOTAPRA4_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK4_NAP, 0) = 0 AND trim(coalesce(wykonawca4_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK5_NAP, 0), wykonawca5_nap,
               czas_wykonawca5_nap, dolicz_czas_wykonawca5_nap,
               KWOTAPRA5_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK5_NAP, 0) <> 0
          AND (coalesce(ID_WYK5_NAP, 0) > 0 OR trim(coalesce(wykonawca5_nap, '')) <> '')
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               0, wykonawca5_nap,
               czas_wykonawca5_nap, dolicz_czas_wykonawca5_nap,
               KWOTAPRA5_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK5_NAP, 0) = 0 AND trim(coalesce(wykonawca5_nap, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK1_PRZ, 0), wykonawca_prz,
               czas_wykonawca1_prz, dolicz_czas_wykonawca1_prz,
               KWOTAPRA1_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK1_PRZ, 0) <> 0
          AND (coalesce(ID_WYK1_PRZ, 0) > 0 OR trim(coalesce(wykonawca_prz, '')) <> '')
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               0, wykonawca_prz,
               czas_wykonawca1_prz, dolicz_czas_wykonawca1_prz,
               KWOTAPRA1_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK1_PRZ, 0) = 0 AND trim(coalesce(wykonawca_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK2_PRZ, 0), wykonawca2_prz,
               czas_wykonawca2_prz, dolicz_czas_wykonawca2_prz,
               KWOTAPRA2_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK2_PRZ, 0) <> 0
          AND (coalesce(ID_WYK2_PRZ, 0) > 0 OR trim(coalesce(wykonawca2_prz, '')) <> '')
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               0, wykonawca2_prz,
               czas_wykonawca2_prz, dolicz_czas_wykonawca2_prz,
               KWOTAPRA2_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK2_PRZ, 0) = 0 AND trim(coalesce(wykonawca2_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK3_PRZ, 0), wykonawca3_prz,
               czas_wykonawca3_prz, dolicz_czas_wykonawca3_prz,
               KWOTAPRA3_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK3_PRZ, 0) <> 0
          AND (coalesce(ID_WYK3_PRZ, 0) > 0 OR trim(coalesce(wykonawca3_prz, '')) <> '')
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               0, wykonawca3_prz,
               czas_wykonawca3_prz, dolicz_czas_wykonawca3_prz,
               KWOTAPRA3_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK3_PRZ, 0) = 0 AND trim(coalesce(wykonawca3_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK4_PRZ, 0), wykonawca4_prz,
               czas_wykonawca4_prz, dolicz_czas_wykonawca4_prz,
               KWOTAPRA4_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK4_PRZ, 0) <> 0
          AND (coalesce(ID_WYK4_PRZ, 0) > 0 OR trim(coalesce(wykonawca4_prz, '')) <> '')
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               0, wykonawca4_prz,
               czas_wykonawca4_prz, dolicz_czas_wykonawca4_prz,
               KWOTAPRA4_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK4_PRZ, 0) = 0 AND trim(coalesce(wykonawca4_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK5_PRZ, 0), wykonawca5_prz,
               czas_wykonawca5_prz, dolicz_czas_wykonawca5_prz,
               KWOTAPRA5_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK5_PRZ, 0) <> 0
          AND (coalesce(ID_WYK5_PRZ, 0) > 0 OR trim(coalesce(wykonawca5_prz, '')) <> '')
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               0, wykonawca5_prz,
               czas_wykonawca5_prz, dolicz_czas_wykonawca5_prz,
               KWOTAPRA5_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK5_PRZ, 0) = 0 AND trim(coalesce(wykonawca5_prz, '')) <> ''
    ) u
) w
LEFT JOIN PRACOWNICY pra ON pra.id_pra = w.ID_WYK
LEFT JOIN MASZYNY mas ON mas.id_mas = w.ID_MAS;

-- Repairs ('N') and inspections ('P') with their outside performer (the record's
-- contractor) and costs. Contractor 1 stands for none; the list hides ids of 1 or less.
CREATE VIEW qKosztyWykonawcy AS
SELECT
    w.ID AS ID,
    w.TYP AS TYP,
    CASE w.TYP WHEN 'N' THEN 'Naprawa' ELSE 'Przegląd' END AS TYP_TXT,
    w.DATA AS DATA,
    w.FK_WYKONAWCA AS FK_WYKONAWCA,
    knt.kod_knt AS kod_knt,
    knt.nazwa_knt AS nazwa_knt,
    w.ID_MAS AS ID_MAS,
    mas.kod_mas AS kod_mas,
    mas.nazwa_mas AS nazwa_mas,
    coalesce(w.KOSZT_FAKTURA, 0) AS KOSZT_FAKTURA,
    coalesce(w.KOSZT_WALUTA, 0) AS KOSZT_WALUTA,
    w.WALUTA AS WALUTA,
    coalesce(w.KOSZT_CZESCI, 0) AS KOSZT_CZESCI,
    coalesce(w.KOSZT_ROB, 0) AS KOSZT_ROB_ALL,
    coalesce(w.KOSZT, 0) AS KOSZT_ALL
FROM (
    SELECT id_nap AS ID, 'N' AS TYP, data_naprawy_nap AS DATA,
           coalesce(fk_knt, 0) AS FK_WYKONAWCA, id_mas_nap AS ID_MAS,
           koszt_fak_nap AS KOSZT_FAKTURA, koszt_waluta_nap AS KOSZT_WALUTA,
           waluta_nap AS WALUTA, koszt_czesci_nap AS KOSZT_CZESCI,
           koszt_rob_nap AS KOSZT_ROB, koszt_nap AS KOSZT
    FROM NAPRAWY
    UNION ALL
    SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ,
           coalesce(FK_KNT, 0), ID_MAS_PRZ,
           KOSZT_FAK_PRZ, koszt_waluta_prz,
           waluta_prz, KOSZT_CZESCI_PRZ,
           KOSZT_ROB_PRZ, KOSZT_PRZ
    FROM PRZEGLADY
) w
LEFT JOIN KONTRAHENCI knt ON knt.id_knt = w.FK_WYKONAWCA
LEFT JOIN MASZYNY mas ON mas.id_mas = w.ID_MAS;
