-- Repairs and requests: the repairs of machines, the repair and inspection requests and
-- the parts recommended for a request.

-- Repair and inspection requests. A new request is inserted with only its date, place
-- and number; every other column takes its default until the request form saves the
-- whole row. Requests are numbered by the program (max + 1, duplicates possible).
-- Repairs, inspections, line repairs and calendar events point to a request without a
-- database link, so deleting a request is never refused; its CZE2ZGL rows stay.
CREATE TABLE ZGLOSZENIE (
    ID_ZGL INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_MAS_ZGL INTEGER DEFAULT 0,
    NAZWA_MAS_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    KOD_MAS_ZGL TEXT(100) COLLATE POLISH_NOCASE,
    LOKALIZACJA_MAS_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    -- A date without time: today's requests are found by equality with today.
    DATA_BIEZACA_ZGL DATETIME DEFAULT (date('now', 'localtime')),
    NR_ZGLOSZENIA_ZGL INTEGER,
    PRAC_ZGLASZAJACY_ZGL TEXT(512) COLLATE POLISH_NOCASE,
    OPIS_ZGL TEXT COLLATE POLISH_NOCASE,
    PRAC_PRZYJMUJACY_ZGL TEXT(512) COLLATE POLISH_NOCASE,
    DATA_PRZYJECIA_ZGL DATETIME,
    DECYZJA_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DATA_PLANOWANA_WYKONANIA_ZGL DATETIME,
    WYKONUJACY1_ZGL TEXT(512) COLLATE POLISH_NOCASE,
    WYKONUJACY2_ZGL TEXT(512) COLLATE POLISH_NOCASE,
    WYKONUJACY3_ZGL TEXT(512) COLLATE POLISH_NOCASE,
    FIRMA_ZEWNETRZNA_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE01_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE02_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE03_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE04_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE05_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE06_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE07_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE08_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE09_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE10_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE11_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE12_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE13_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE14_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE15_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE16_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE17_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE18_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE19_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DZIALANIE20_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    UWAGI_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    PODZESPOL1_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    PODZESPOL2_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    PODZESPOL3_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    PODZESPOL4_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    PODZESPOL5_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    PODZESPOL6_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DATA_PRZEDSTAWICIEL_WYKONAWCY_ZGL DATETIME,
    PRZEDSTAWICIEL_WYKONAWCY_ZGL TEXT(255) COLLATE POLISH_NOCASE,
    DATA_PRAC_ODBIERAJACY_ZGL DATETIME,
    PRAC_ODBIERAJACY_ZGL TEXT(512) COLLATE POLISH_NOCASE,
    -- Employee ids, 0 when none was chosen (so no link to PRACOWNICY).
    ID_PRAC_ZGLASZAJACY_ZGL INTEGER DEFAULT 0,
    ID_PRAC_PRZYJMUJACY_ZGL INTEGER DEFAULT 0,
    ID_PRAC_ODBIERAJACY_ZGL INTEGER DEFAULT 0,
    -- The machine's place; 1, the reserved first place, when the machine has none.
    ID_MIE_ZGL INTEGER DEFAULT 1 REFERENCES MIEJSCA(ID_MIE),
    -- 0 repair, any other value an inspection or overhaul.
    TYP_ZGL INTEGER DEFAULT 0,
    WYKONANO_ZGL BOOLEAN NOT NULL DEFAULT 0,
    -- Moment of the request; no statement writes it, so the insert fills it.
    CZAS_ZGL DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_ZGLOSZENIE_ID_MAS_ZGL ON ZGLOSZENIE(ID_MAS_ZGL);
CREATE INDEX IX_ZGLOSZENIE_ID_MIE_ZGL ON ZGLOSZENIE(ID_MIE_ZGL);
CREATE INDEX IX_ZGLOSZENIE_DATA_BIEZACA_ZGL ON ZGLOSZENIE(DATA_BIEZACA_ZGL);
CREATE INDEX IX_ZGLOSZENIE_NR_ZGLOSZENIA_ZGL ON ZGLOSZENIE(NR_ZGLOSZENIA_ZGL);

-- Parts recommended for a request (each part at most once, checked by the program).
-- No link to ZGLOSZENIE: a request's delete leaves these rows.
CREATE TABLE CZE2ZGL (
    ID_C2Z INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_ZGL_C2Z INTEGER,
    ID_CZE_C2Z INTEGER,
    ILOSC_C2Z REAL
);
CREATE INDEX IX_CZE2ZGL_ID_ZGL_C2Z ON CZE2ZGL(ID_ZGL_C2Z);
CREATE INDEX IX_CZE2ZGL_ID_CZE_C2Z ON CZE2ZGL(ID_CZE_C2Z);

-- Repairs, one row per repair of one machine. The repair card writes every column;
-- the members of a line repair are inserted with a few columns only, so the others
-- default to "none" (ids 0), zero amounts and minutes, "not added" flags ('0') and not
-- done. id_nap is read back after an insert. Employee ids have no link to PRACOWNICY
-- (an employee's delete removes the repairs he reported and leaves the others); the
-- service firm and the defect type refuse the delete of a contractor or a defect
-- type still in use.
CREATE TABLE NAPRAWY (
    id_nap INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_nap INTEGER,
    id_pra_nap INTEGER,
    przyczyna_uszkodzenia_nap TEXT COLLATE POLISH_NOCASE,
    podjete_srodki_nap TEXT COLLATE POLISH_NOCASE,
    uwagi_nap TEXT COLLATE POLISH_NOCASE,
    data_uszkodzenia_nap DATETIME,
    data_naprawy_nap DATETIME,
    osoba_nap TEXT(50) COLLATE POLISH_NOCASE,
    fk_knt INTEGER DEFAULT 1 REFERENCES KONTRAHENCI(ID_KNT),
    data_gwar_nap DATETIME,
    czas_nap INTEGER DEFAULT 0,
    koszt_nap REAL DEFAULT 0,
    nr_faktury_nap TEXT(100) COLLATE POLISH_NOCASE,
    koszt_waluta_nap REAL DEFAULT 0,
    waluta_nap TEXT(20) COLLATE POLISH_NOCASE,
    koszt_czesci_nap REAL DEFAULT 0,
    koszt_rob_nap REAL DEFAULT 0,
    czas_pos_nap INTEGER DEFAULT 0,
    -- 'TAK' or 'NIE'.
    wykonano_nap TEXT(4) COLLATE POLISH_NOCASE DEFAULT 'NIE',
    zatwierdzono_nap BOOLEAN NOT NULL DEFAULT 0,
    wykonawca2_nap TEXT(50) COLLATE POLISH_NOCASE,
    wykonawca3_nap TEXT(50) COLLATE POLISH_NOCASE,
    wykonawca4_nap TEXT(50) COLLATE POLISH_NOCASE,
    wykonawca5_nap TEXT(50) COLLATE POLISH_NOCASE,
    czas_wykonawca1_nap INTEGER DEFAULT 0,
    czas_wykonawca2_nap INTEGER DEFAULT 0,
    czas_wykonawca3_nap INTEGER DEFAULT 0,
    czas_wykonawca4_nap INTEGER DEFAULT 0,
    czas_wykonawca5_nap INTEGER DEFAULT 0,
    -- '1' when that performer's cost was added to the labour cost, else '0'.
    dolicz_czas_wykonawca1_nap TEXT(1) COLLATE POLISH_NOCASE DEFAULT '0',
    dolicz_czas_wykonawca2_nap TEXT(1) COLLATE POLISH_NOCASE DEFAULT '0',
    dolicz_czas_wykonawca3_nap TEXT(1) COLLATE POLISH_NOCASE DEFAULT '0',
    dolicz_czas_wykonawca4_nap TEXT(1) COLLATE POLISH_NOCASE DEFAULT '0',
    dolicz_czas_wykonawca5_nap TEXT(1) COLLATE POLISH_NOCASE DEFAULT '0',
    ID_WYK1_NAP INTEGER DEFAULT 0,
    ID_WYK2_NAP INTEGER DEFAULT 0,
    ID_WYK3_NAP INTEGER DEFAULT 0,
    ID_WYK4_NAP INTEGER DEFAULT 0,
    ID_WYK5_NAP INTEGER DEFAULT 0,
    -- The request the repair was made for, 0 when none.
    ID_ZGL_NAP INTEGER DEFAULT 0,
    pracownicy_nap TEXT COLLATE POLISH_NOCASE,
    -- NULL when the repair has no defect type.
    fk_urd_nap INTEGER REFERENCES USTERKI_RODZAJE(ID),
    koszt_fak_nap REAL DEFAULT 0,
    data_zatrzymania_nap DATETIME,
    data_planowana_nap DATETIME,
    ID_PRAODB_NAP INTEGER DEFAULT 0,
    KWOTAPRA1_NAP REAL DEFAULT 0,
    KWOTAPRA2_NAP REAL DEFAULT 0,
    KWOTAPRA3_NAP REAL DEFAULT 0,
    KWOTAPRA4_NAP REAL DEFAULT 0,
    KWOTAPRA5_NAP REAL DEFAULT 0,
    przyczyna_naprawy_nap TEXT COLLATE POLISH_NOCASE,
    -- The line repair this repair belongs to; 0 for an ordinary repair.
    ID_NGR_NAP INTEGER DEFAULT 0
);
-- Covers the machine list's oldest open repair of each machine.
CREATE INDEX IX_NAPRAWY_ID_MAS_NAP ON NAPRAWY(id_mas_nap, wykonano_nap, data_uszkodzenia_nap);
CREATE INDEX IX_NAPRAWY_ID_PRA_NAP ON NAPRAWY(id_pra_nap);
CREATE INDEX IX_NAPRAWY_FK_KNT ON NAPRAWY(fk_knt);
CREATE INDEX IX_NAPRAWY_ID_ZGL_NAP ON NAPRAWY(ID_ZGL_NAP);
CREATE INDEX IX_NAPRAWY_FK_URD_NAP ON NAPRAWY(fk_urd_nap);
CREATE INDEX IX_NAPRAWY_ID_NGR_NAP ON NAPRAWY(ID_NGR_NAP);
CREATE INDEX IX_NAPRAWY_DATA_NAPRAWY_NAP ON NAPRAWY(data_naprawy_nap);
-- The analysis charts find a chosen machine's repairs of one day by a range of the date.
CREATE INDEX IX_NAPRAWY_ID_MAS_DATA ON NAPRAWY(id_mas_nap, data_naprawy_nap);
-- The repairs with downtime in the downtime list's order (its date), so that the list shows
-- its first rows without sorting them all.
CREATE INDEX IX_NAPRAWY_PRZESTOJ ON NAPRAWY(coalesce(DATA_ZATRZYMANIA_NAP, DATA_USZKODZENIA_NAP, DATA_NAPRAWY_NAP)) WHERE CAST(CZAS_POS_NAP AS INTEGER) > 0;


-- Saved queries ------------------------------------------------------------------------

-- One row per repair: every NAPRAWY column with the machine, its group, the reporting
-- employee, the service firm, the request number, the defect type, the production
-- line of a line repair (kod_lpr) and the receiving employee (ODEBRAL, ODEBRAL_KOD), and
-- computed columns:
--   czas_nap2, czas_pos_nap2, suma_czas_wykonawca_txt   minutes as "<d>dni <h>godz <m>min "
--                          (days when any, hours when days or hours, minutes when any);
--   suma_czas_wykonawca    the working minutes of performers I to V;
--   med_nap_netto, med_nap_brutto   net and gross value of the repair's media entries.
CREATE VIEW qNapNaprawy AS
SELECT n.*,
       m.id_mas AS id_mas,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.rodzaj_mas AS rodzaj_mas,
       m.id_gru_mas AS id_gru_mas,
       m.nr_fabryczny_mas AS nr_fabryczny_mas,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       m.dod_mas1 AS DOD_MAS1,
       m.dod_mas2 AS DOD_MAS2,
       CASE m.rodzaj_mas WHEN 0 THEN 'Maszyna' WHEN 1 THEN 'Osprzęt'
                         WHEN 2 THEN 'Linia produkcyjna' WHEN 3 THEN 'Narzędzie'
                         ELSE '' END AS rodzaj_mas_text,
       g.nazwa_gru AS nazwa_gru,
       p.ID_PRA AS id_pra,
       p.KOD_PRA AS kod_pra,
       p.NAZWISKO_PRA AS nazwisko_pra,
       p.IMIE_PRA AS imie_pra,
       k.ID_KNT AS id_knt,
       k.KOD_KNT AS kod_knt,
       k.NAZWA_KNT AS nazwa_knt,
       z.NR_ZGLOSZENIA_ZGL AS nr_zgloszenia_zgl,
       u.KOD_URD AS KOD_URD,
       u.NAZWA_URD AS NAZWA_URD,
       lpr.kod_mas AS kod_lpr,
       CASE WHEN odb.ID_PRA IS NULL THEN NULL
            ELSE coalesce(odb.NAZWISKO_PRA, '') || ' ' || coalesce(odb.IMIE_PRA, '')
       END AS ODEBRAL,
       odb.KOD_PRA AS ODEBRAL_KOD,
       CASE WHEN CAST(coalesce(n.czas_nap, 0) AS INTEGER) >= 1440
            THEN (CAST(coalesce(n.czas_nap, 0) AS INTEGER) / 1440) || 'dni ' ELSE '' END
       || CASE WHEN CAST(coalesce(n.czas_nap, 0) AS INTEGER) >= 60
            THEN ((CAST(coalesce(n.czas_nap, 0) AS INTEGER) % 1440) / 60) || 'godz ' ELSE '' END
       || CASE WHEN CAST(coalesce(n.czas_nap, 0) AS INTEGER) > 0
            THEN (CAST(coalesce(n.czas_nap, 0) AS INTEGER) % 60) || 'min ' ELSE '' END
         AS czas_nap2,
       CASE WHEN CAST(coalesce(n.czas_pos_nap, 0) AS INTEGER) >= 1440
            THEN (CAST(coalesce(n.czas_pos_nap, 0) AS INTEGER) / 1440) || 'dni ' ELSE '' END
       || CASE WHEN CAST(coalesce(n.czas_pos_nap, 0) AS INTEGER) >= 60
            THEN ((CAST(coalesce(n.czas_pos_nap, 0) AS INTEGER) % 1440) / 60) || 'godz ' ELSE '' END
       || CASE WHEN CAST(coalesce(n.czas_pos_nap, 0) AS INTEGER) > 0
            THEN (CAST(coalesce(n.czas_pos_nap, 0) AS INTEGER) % 60) || 'min ' ELSE '' END
         AS czas_pos_nap2,
       CASE WHEN n.suma_czas_wykonawca >= 1440
            THEN (n.suma_czas_wykonawca / 1440) || 'dni ' ELSE '' END
       || CASE WHEN n.suma_czas_wykonawca >= 60
            THEN ((n.suma_czas_wykonawca % 1440) / 60) || 'godz ' ELSE '' END
       || CASE WHEN n.suma_czas_wykonawca > 0
            THEN (n.suma_czas_wykonawca % 60) || 'min ' ELSE '' END
         AS suma_czas_wykonawca_txt,
       coalesce((SELECT SUM(md.WARTOSC_MED) FROM MEDIA md
                 WHERE md.ID_NAP_MED = n.id_nap), 0) AS med_nap_netto,
       coalesce((SELECT SUM(md.WARTOSC_BRUTTO_MED) FROM MEDIA md
                 WHERE md.ID_NAP_MED = n.id_nap), 0) AS med_nap_brutto
FROM (SELECT NAPRAWY.*,
             CAST(coalesce(czas_wykonawca1_nap, 0) AS INTEGER)
             + CAST(coalesce(czas_wykonawca2_nap, 0) AS INTEGER)
             + CAST(coalesce(czas_wykonawca3_nap, 0) AS INTEGER)
             + CAST(coalesce(czas_wykonawca4_nap, 0) AS INTEGER)
             + CAST(coalesce(czas_wykonawca5_nap, 0) AS INTEGER) AS suma_czas_wykonawca
      FROM NAPRAWY) n
LEFT JOIN MASZYNY m ON m.id_mas = n.id_mas_nap
LEFT JOIN GRUPA g ON g.id_gru = m.id_gru_mas
LEFT JOIN PRACOWNICY p ON p.ID_PRA = n.id_pra_nap
LEFT JOIN KONTRAHENCI k ON k.ID_KNT = n.fk_knt
LEFT JOIN ZGLOSZENIE z ON z.ID_ZGL = n.ID_ZGL_NAP
LEFT JOIN USTERKI_RODZAJE u ON u.ID = n.fk_urd_nap
LEFT JOIN NAPRAWY_GRUPY ng ON ng.ID_NGR = n.ID_NGR_NAP
LEFT JOIN MASZYNY lpr ON lpr.id_mas = ng.ID_MID_NGR
LEFT JOIN PRACOWNICY odb ON odb.ID_PRA = n.ID_PRAODB_NAP;

-- Parts recommended for the requests, with the part's code, name, description,
-- catalogue number and unit (empty when the part was deleted meanwhile).
CREATE VIEW qCze2Zgl AS
SELECT c.ID_C2Z AS id_c2z,
       c.ID_ZGL_C2Z AS id_zgl_c2z,
       c.ID_CZE_C2Z AS id_cze_c2z,
       c.ILOSC_C2Z AS ilosc_c2z,
       cz.KOD_CZE AS kod_cze,
       cz.NAZWA_CZE AS nazwa_cze,
       cz.OPIS_CZE AS opis_cze,
       cz.NR_KAT_CZE AS nr_kat_cze,
       cz.JEDNOSTKA_CZE AS jednostka_cze
FROM CZE2ZGL c
LEFT JOIN CZESCI cz ON cz.ID_CZE = c.ID_CZE_C2Z;

-- One row per request: every ZGLOSZENIE column, the machine's inventory number and the
-- request's kind as text (TYP_TXT).
CREATE VIEW qzgloszenia AS
SELECT z.*,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       CASE WHEN coalesce(z.TYP_ZGL, 0) = 0 THEN 'Naprawa' ELSE 'Przegląd / remont' END
         AS TYP_TXT
FROM ZGLOSZENIE z
LEFT JOIN MASZYNY m ON m.id_mas = z.ID_MAS_ZGL;
