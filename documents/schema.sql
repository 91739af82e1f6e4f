-- Documents and reports: the points of the conformity documents and the saved
-- queries of the period summary report.

-- Points offered for the attestation of conformity ('pz') and for the technical
-- acceptance protocol ('pot'). Names are kept in upper case and unique by the pick
-- list; the type is written by the pick list with every point it adds.
CREATE TABLE proodte (
    ID_POT INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_pot TEXT(255) COLLATE POLISH_NOCASE,
    opis_pot TEXT COLLATE POLISH_NOCASE,
    typ_pot TEXT(10) COLLATE POLISH_NOCASE
);

-- Accidents of the period summary: one row per accident and injured employee.
-- Accidents without any employee give one row with empty employee columns, so that
-- they are still counted.
CREATE VIEW qPra2Wyp AS
SELECT
    wyp.id_wyp AS id_wyp,
    wyp.id_mas_wyp AS ID_MAS_WYP,
    wyp.data_wypadku_wyp AS DATA_WYPADKU_WYP,
    wyp.przyczyna_wyp AS przyczyna_wyp,
    wyp.okolicznosci_wyp AS okolicznosci_wyp,
    wyp.uwagi_wyp AS uwagi_wyp,
    w2p.id_w2p AS id_w2p,
    w2p.id_pra_w2p AS id_pra_w2p,
    w2p.opis_w2p AS opis_w2p,
    pra.kod_pra AS kod_pra,
    pra.imie_pra AS imie_pra,
    pra.nazwisko_pra AS nazwisko_pra,
    CASE WHEN pra.id_pra IS NULL THEN NULL
         ELSE coalesce(pra.nazwisko_pra, '') || ' ' || coalesce(pra.imie_pra, '')
    END AS PRACOWNIK_TXT,
    mas.kod_mas AS kod_mas,
    mas.nazwa_mas AS nazwa_mas
FROM WYPADKI wyp
LEFT JOIN WYP2PRA w2p ON w2p.id_wyp_w2p = wyp.id_wyp
LEFT JOIN PRACOWNICY pra ON pra.id_pra = w2p.id_pra_w2p
LEFT JOIN MASZYNY mas ON mas.id_mas = wyp.id_mas_wyp;

-- Parts issued to machines, one row per issue item, with the net value of the item
-- at the price of the receipt lot it was taken from. typ_nap_pwz is 'N' (repair),
-- 'P' (inspection) or '' (any other issue; an empty kind reads as '').
CREATE VIEW qWzMasRaport AS
SELECT
    pwz.id_pwz AS id_pwz,
    pwz.id_wz_pwz AS id_wz_pwz,
    pwz.id_cze_pwz AS id_cze_pwz,
    coalesce(cze.kod_cze, pwz.cze_kod_pwz) AS kod_cze,
    coalesce(cze.nazwa_cze, pwz.cze_nazwa_pwz) AS nazwa_cze,
    cze.nr_kat_cze AS nr_kat_cze,
    cze.jednostka_cze AS jednostka_cze,
    coalesce(pwz.sztuk_pwz, 0) AS sztuk_pwz,
    coalesce(pwz.typ_nap_pwz, '') AS typ_nap_pwz,
    pwz.id_napprz_pwz AS id_napprz_pwz,
    pwz.dolicz AS dolicz,
    ppz.cena_netto_ppz AS cena_netto_ppz,
    coalesce(pwz.sztuk_pwz, 0) * coalesce(ppz.cena_netto_ppz, 0) AS wart_cze_netto,
    pwz.id_mas_pwz AS ID_MAS_PWZ,
    wz.data_wz AS data_wz,
    wz.numer_wz AS numer_wz,
    wz.typ_wz AS typ_wz
FROM POZYCJE_WZ pwz
INNER JOIN WZ wz ON wz.id_wz = pwz.id_wz_pwz
LEFT JOIN CZESCI cze ON cze.id_cze = pwz.id_cze_pwz
LEFT JOIN POZYCJE_PZ ppz ON ppz.id_ppz = pwz.id_ppz_pwz;
