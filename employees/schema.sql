-- Employees and safety: employees and their id register, voivodeships, machine
-- assignments, trainings, permissions, medical examinations, issued equipment and
-- accidents.

-- Voivodeships: a fixed list that the program never writes. The employee editor
-- finds ids by name; the row "(brak)" (the highest id) stands for none.
CREATE TABLE WOJEWODZTWA (
    ID_WOJ INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_WOJ TEXT(50) COLLATE POLISH_NOCASE
);

-- One row per employee. Exactly one row has systemowy true: the system employee, which
-- stands for no employee and is the default receiver, reserver and performer.
CREATE TABLE PRACOWNICY (
    id_pra INTEGER PRIMARY KEY AUTOINCREMENT,
    kod_pra TEXT(255) COLLATE POLISH_NOCASE,
    imie_pra TEXT(255) COLLATE POLISH_NOCASE,
    nazwisko_pra TEXT(255) COLLATE POLISH_NOCASE,
    -- loading an employee converts the two dates without a fallback
    data_urodzenia_pra DATETIME NOT NULL DEFAULT (date('now','localtime')),
    miejsce_urodzenia_pra TEXT(150) COLLATE POLISH_NOCASE,
    -- 0 after an insert by the editor, so not linked
    id_woj_urodzenia_pra INTEGER DEFAULT 0,
    ulica_pra TEXT(150) COLLATE POLISH_NOCASE,
    kod_pocztowy_pra TEXT(10) COLLATE POLISH_NOCASE,
    miejscowosc_pra TEXT(150) COLLATE POLISH_NOCASE,
    id_woj_pra INTEGER,
    nip_pra TEXT(25) COLLATE POLISH_NOCASE,
    pesel_pra TEXT(25) COLLATE POLISH_NOCASE,
    nr_dowodu_pra TEXT(25) COLLATE POLISH_NOCASE,
    -- employee type, organisational unit and position: dictionary rows in use cannot be
    -- deleted; an empty choice is the dictionary's "(brak)" row
    id_tpr_pra INTEGER REFERENCES TYPPRACOWNIKA(ID_TPR),
    telefon_stacjonarny_pra TEXT(50) COLLATE POLISH_NOCASE,
    telefon_komorkowy_pra TEXT(50) COLLATE POLISH_NOCASE,
    data_zatrudnienia_pra DATETIME NOT NULL DEFAULT (date('now','localtime')),
    -- older dismissal date; the editor writes the employment date into it
    data_zwolnienia_pra DATETIME,
    przyczyna_zwolnienia_pra TEXT(255) COLLATE POLISH_NOCASE,
    id_kor_pra INTEGER REFERENCES KOMORKIORGANIZACYJNE(ID_KOR),
    id_sta_pra INTEGER REFERENCES STANOWISKA(ID_STA),
    opis_pra TEXT(255) COLLATE POLISH_NOCASE,
    email_pra TEXT(50) COLLATE POLISH_NOCASE,
    -- hourly rate; empty when not set
    stawka_rbh_pra REAL,
    temp INTEGER,
    systemowy BOOLEAN NOT NULL DEFAULT 0,
    nieaktywny BOOLEAN NOT NULL DEFAULT 0,
    -- employment type, written unquoted; type 1 is the default
    FK_RZT INTEGER NOT NULL DEFAULT 1 REFERENCES RODZAJE_ZATRUDNIENIA(ID_RZT),
    -- end of the employment relationship; NULL while employed
    DATA_ZWOLNIENIA DATETIME
);

CREATE INDEX IX_PRACOWNICY_ID_TPR_PRA ON PRACOWNICY(id_tpr_pra);
CREATE INDEX IX_PRACOWNICY_ID_KOR_PRA ON PRACOWNICY(id_kor_pra);
CREATE INDEX IX_PRACOWNICY_ID_STA_PRA ON PRACOWNICY(id_sta_pra);
CREATE INDEX IX_PRACOWNICY_FK_RZT ON PRACOWNICY(FK_RZT);
-- The Excel import's check that a code is not taken yet.
CREATE INDEX IX_PRACOWNICY_KOD_PRA ON PRACOWNICY(kod_pra);
-- The employee picker by surname, in pages with no sort of its own.
CREATE INDEX IX_PRACOWNICY_NAZWISKO_PRA ON PRACOWNICY(nazwisko_pra);

-- Register of every employee id ever saved; never deleted from, so not linked.
CREATE TABLE PRACOWNICYID (
    ID_PID INTEGER PRIMARY KEY
);

-- Employee–machine assignments; a pair may occur more than once. At most one employee
-- per machine is responsible (kept by the machine side).
CREATE TABLE PRA2MAS (
    id_p2m INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pra_p2m INTEGER,
    id_mas_p2m INTEGER,
    czynnosci_p2m TEXT(255) COLLATE POLISH_NOCASE,
    uwagi_p2m TEXT(255) COLLATE POLISH_NOCASE,
    odp_p2m BOOLEAN NOT NULL DEFAULT 0
);

CREATE INDEX IX_PRA2MAS_ID_PRA_P2M ON PRA2MAS(id_pra_p2m);
CREATE INDEX IX_PRA2MAS_ID_MAS_P2M ON PRA2MAS(id_mas_p2m);

-- Trainings. The columns hold 200 characters while the editor accepts 255.
CREATE TABLE SZKOLENIA (
    id_szk INTEGER PRIMARY KEY AUTOINCREMENT,
    data_szk DATETIME,
    data_koniec_szk DATETIME,
    nazwa_szk TEXT(200) COLLATE POLISH_NOCASE,
    prowadzacy_szk TEXT(200) COLLATE POLISH_NOCASE,
    opis_szk TEXT(200) COLLATE POLISH_NOCASE
);
-- The trainings' picker by date, in pages with no sort of its own.
CREATE INDEX IX_SZKOLENIA_DATA_SZK ON SZKOLENIA(data_szk);

-- Trainings attended by employees; a pair is kept unique by the program.
CREATE TABLE PRA2SZK (
    id_p2s INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pra_p2s INTEGER,
    id_szk_p2s INTEGER
);

CREATE INDEX IX_PRA2SZK_ID_PRA_P2S ON PRA2SZK(id_pra_p2s);
CREATE INDEX IX_PRA2SZK_ID_SZK_P2S ON PRA2SZK(id_szk_p2s);

-- Permissions of an employee (id_pra_upr) or required by a machine (id_mas_upr). The
-- link a dialog does not write keeps 0, which matches no employee and no machine.
CREATE TABLE UPRAWNIENIA (
    id_upr INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_upr TEXT(255) COLLATE POLISH_NOCASE,
    opis_upr TEXT(255) COLLATE POLISH_NOCASE,
    -- 1901-01-01 for an indefinite permission
    data_wygasniecia_upr DATETIME,
    -- "Tak" / "Nie"
    bezterminowe_upr TEXT(4) COLLATE POLISH_NOCASE,
    id_pra_upr INTEGER DEFAULT 0,
    id_mas_upr INTEGER DEFAULT 0,
    data_nabycia_upr DATETIME
);

CREATE INDEX IX_UPRAWNIENIA_ID_PRA_UPR ON UPRAWNIENIA(id_pra_upr);
CREATE INDEX IX_UPRAWNIENIA_ID_MAS_UPR ON UPRAWNIENIA(id_mas_upr);

-- Medical examinations of employees; deleting an employee leaves them, so not linked.
CREATE TABLE BADANIA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FK_PRC INTEGER,
    NAZWA TEXT(255) COLLATE POLISH_NOCASE,
    OPIS TEXT COLLATE POLISH_NOCASE,
    DATA DATETIME,
    -- NULL when no next examination is given
    DATA_NASTEPNEGO DATETIME,
    -- fit for work
    ZDOLNY BOOLEAN NOT NULL DEFAULT 0
);

CREATE INDEX IX_BADANIA_FK_PRC ON BADANIA(FK_PRC);

-- Equipment issued to employees. Holder and issuer are not linked (deleting an employee
-- leaves the items; issuer 1 means none). A product or unit in use cannot be deleted.
CREATE TABLE WYPOSAZENIE2 (
    ID_WPS INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_PRA_WPS INTEGER,
    ID_PROD_WPS INTEGER REFERENCES PRODUKTY(ID),
    ILOSC_WPS REAL DEFAULT 0,
    ID_JM_WPS INTEGER REFERENCES JEDNOSTKI_MIARY(ID_JM),
    DATA_WYDANIA_WPS DATETIME,
    DATA_UZYWALNOSCI_WPS DATETIME,
    ID_PRA_WYDAL_WPS INTEGER DEFAULT 1,
    UWAGI_WPS TEXT COLLATE POLISH_NOCASE,
    -- reminder lead in days; NULL means no reminder
    PRZYPOMNIENIE_DNI_WPS INTEGER
);

CREATE INDEX IX_WYPOSAZENIE2_ID_PRA_WPS ON WYPOSAZENIE2(ID_PRA_WPS);
CREATE INDEX IX_WYPOSAZENIE2_ID_PROD_WPS ON WYPOSAZENIE2(ID_PROD_WPS);
CREATE INDEX IX_WYPOSAZENIE2_ID_JM_WPS ON WYPOSAZENIE2(ID_JM_WPS);

-- Accidents at machines. Every deleting writer removes WYP2PRA rows first.
CREATE TABLE WYPADKI (
    id_wyp INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_wyp INTEGER,
    przyczyna_wyp TEXT(255) COLLATE POLISH_NOCASE,
    okolicznosci_wyp TEXT(255) COLLATE POLISH_NOCASE,
    uwagi_wyp TEXT(255) COLLATE POLISH_NOCASE,
    -- date and time
    data_wypadku_wyp DATETIME
);

CREATE INDEX IX_WYPADKI_ID_MAS_WYP ON WYPADKI(id_mas_wyp);
-- The accidents' list by date, in pages with no sort of its own.
CREATE INDEX IX_WYPADKI_DATA_WYPADKU_WYP ON WYPADKI(data_wypadku_wyp);

-- Employees involved in an accident; rewritten whole on every save.
CREATE TABLE WYP2PRA (
    id_w2p INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pra_w2p INTEGER,
    id_wyp_w2p INTEGER,
    opis_w2p TEXT(255) COLLATE POLISH_NOCASE
);

CREATE INDEX IX_WYP2PRA_ID_PRA_W2P ON WYP2PRA(id_pra_w2p);
CREATE INDEX IX_WYP2PRA_ID_WYP_W2P ON WYP2PRA(id_wyp_w2p);

-- The sixteen voivodeships and "(brak)" as id 17: the editor's update writes 17 as the
-- voivodeship of birth and the Excel import takes the highest id as its default.
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (1, 'dolnośląskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (2, 'kujawsko-pomorskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (3, 'lubelskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (4, 'lubuskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (5, 'łódzkie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (6, 'małopolskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (7, 'mazowieckie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (8, 'opolskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (9, 'podkarpackie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (10, 'podlaskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (11, 'pomorskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (12, 'śląskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (13, 'świętokrzyskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (14, 'warmińsko-mazurskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (15, 'wielkopolskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (16, 'zachodniopomorskie');
INSERT INTO WOJEWODZTWA (ID_WOJ, NAZWA_WOJ) VALUES (17, '(brak)');

-- The system employee, id 1 (pickers of real people start above 1; issuer 1 means none).
-- Its type, unit and position are the dictionaries' "(brak)" rows.
INSERT INTO PRACOWNICY (id_pra, kod_pra, imie_pra, nazwisko_pra, data_urodzenia_pra,
                        miejsce_urodzenia_pra, id_woj_urodzenia_pra, ulica_pra, kod_pocztowy_pra,
                        miejscowosc_pra, id_woj_pra, nip_pra, pesel_pra, nr_dowodu_pra,
                        id_tpr_pra, telefon_stacjonarny_pra, telefon_komorkowy_pra,
                        data_zatrudnienia_pra, data_zwolnienia_pra, przyczyna_zwolnienia_pra,
                        id_kor_pra, id_sta_pra, opis_pra, email_pra, stawka_rbh_pra,
                        systemowy, nieaktywny, FK_RZT, DATA_ZWOLNIENIA)
VALUES (1, 'SYSTEM', '', '(BRAK)', '1900-01-01',
        '', 17, '', '',
        '', 17, '', '', '',
        coalesce((SELECT min(ID_TPR) FROM TYPPRACOWNIKA WHERE NAZWA_TPR LIKE '(brak)'),
                 (SELECT min(ID_TPR) FROM TYPPRACOWNIKA)),
        '', '',
        date('now','localtime'), date('now','localtime'), '',
        coalesce((SELECT min(ID_KOR) FROM KOMORKIORGANIZACYJNE WHERE NAZWA_KOR LIKE '(brak)'),
                 (SELECT min(ID_KOR) FROM KOMORKIORGANIZACYJNE)),
        coalesce((SELECT min(ID_STA) FROM STANOWISKA WHERE NAZWA_STA LIKE '(brak)'),
                 (SELECT min(ID_STA) FROM STANOWISKA)),
        'Pracownik systemowy', '', 0,
        -1, 0, 1, NULL);

INSERT INTO PRACOWNICYID (ID_PID) VALUES (1);

-- Employees with the names of their position, type, unit, voivodeship and employment
-- type, and a status text: inactive, dismissed (end of employment reached) or active.
CREATE VIEW qPraPracownicy AS
SELECT p.*,
       sta.NAZWA_STA AS nazwa_sta,
       tpr.NAZWA_TPR AS nazwa_tpr,
       kor.NAZWA_KOR AS nazwa_kor,
       woj.NAZWA_WOJ AS nazwa_woj,
       rzt.NAZWA_RZT AS NAZWA_RZT,
       CASE
           WHEN p.nieaktywny <> 0 THEN 'Nieaktywny'
           WHEN p.DATA_ZWOLNIENIA IS NOT NULL
                AND date(p.DATA_ZWOLNIENIA) <= date('now','localtime') THEN 'Zwolniony'
           ELSE 'Aktywny'
       END AS status_txt
FROM PRACOWNICY p
LEFT JOIN STANOWISKA sta ON sta.ID_STA = p.id_sta_pra
LEFT JOIN TYPPRACOWNIKA tpr ON tpr.ID_TPR = p.id_tpr_pra
LEFT JOIN KOMORKIORGANIZACYJNE kor ON kor.ID_KOR = p.id_kor_pra
LEFT JOIN WOJEWODZTWA woj ON woj.ID_WOJ = p.id_woj_pra
LEFT JOIN RODZAJE_ZATRUDNIENIA rzt ON rzt.ID_RZT = p.FK_RZT;

-- The employee pickers (they filter on nieaktywny).
CREATE VIEW qListaPracownikow AS
SELECT p.id_pra,
       p.kod_pra,
       p.nazwisko_pra,
       p.imie_pra,
       sta.NAZWA_STA AS nazwa_sta,
       tpr.NAZWA_TPR AS nazwa_tpr,
       kor.NAZWA_KOR AS nazwa_kor,
       p.data_zatrudnienia_pra,
       p.nieaktywny
FROM PRACOWNICY p
LEFT JOIN STANOWISKA sta ON sta.ID_STA = p.id_sta_pra
LEFT JOIN TYPPRACOWNIKA tpr ON tpr.ID_TPR = p.id_tpr_pra
LEFT JOIN KOMORKIORGANIZACYJNE kor ON kor.ID_KOR = p.id_kor_pra;

-- One employee's printable data (filtered by id_pra).
CREATE VIEW qPrintPracownik AS
SELECT p.*,
       kor.NAZWA_KOR AS nazwa_kor,
       woj.NAZWA_WOJ AS nazwa_woj,
       tpr.NAZWA_TPR AS nazwa_tpr,
       sta.NAZWA_STA AS nazwa_sta
FROM PRACOWNICY p
LEFT JOIN KOMORKIORGANIZACYJNE kor ON kor.ID_KOR = p.id_kor_pra
LEFT JOIN WOJEWODZTWA woj ON woj.ID_WOJ = p.id_woj_pra
LEFT JOIN TYPPRACOWNIKA tpr ON tpr.ID_TPR = p.id_tpr_pra
LEFT JOIN STANOWISKA sta ON sta.ID_STA = p.id_sta_pra;

-- The trainings list and picker.
CREATE VIEW qListaSzkolen AS
SELECT s.id_szk,
       s.data_szk,
       s.data_koniec_szk,
       s.nazwa_szk,
       s.prowadzacy_szk,
       s.opis_szk
FROM SZKOLENIA s;

-- Permissions of employees (filtered by id_pra_upr).
CREATE VIEW qPraUprawnienia AS
SELECT u.id_upr,
       u.data_wygasniecia_upr,
       u.nazwa_upr,
       u.opis_upr,
       u.id_pra_upr,
       u.id_mas_upr,
       p.id_pra,
       u.bezterminowe_upr,
       u.data_nabycia_upr
FROM UPRAWNIENIA u
JOIN PRACOWNICY p ON p.id_pra = u.id_pra_upr;

-- Trainings of employees (filtered by id_pra_p2s).
CREATE VIEW qPraSzkolenia AS
SELECT s.data_szk,
       s.data_koniec_szk,
       s.prowadzacy_szk,
       s.nazwa_szk,
       s.opis_szk,
       s.id_szk,
       ps.id_pra_p2s,
       ps.id_szk_p2s,
       p.id_pra,
       ps.id_p2s
FROM PRA2SZK ps
JOIN SZKOLENIA s ON s.id_szk = ps.id_szk_p2s
LEFT JOIN PRACOWNICY p ON p.id_pra = ps.id_pra_p2s;

-- Machines of employees (filtered by id_pra_p2m).
CREATE VIEW qPraMaszyny AS
SELECT m.KOD_MAS AS kod_mas,
       m.NAZWA_MAS AS nazwa_mas,
       pm.czynnosci_p2m,
       pm.uwagi_p2m,
       pm.odp_p2m,
       m.ID_MAS AS id_mas,
       pm.id_p2m,
       pm.id_pra_p2m,
       pm.id_mas_p2m,
       p.id_pra
FROM PRA2MAS pm
LEFT JOIN MASZYNY m ON m.ID_MAS = pm.id_mas_p2m
LEFT JOIN PRACOWNICY p ON p.id_pra = pm.id_pra_p2m;

-- Employees of machines (filtered by id_mas_p2m), with their position.
CREATE VIEW qMasPracownicy AS
SELECT pm.id_p2m,
       p.id_pra,
       pm.id_pra_p2m,
       pm.id_mas_p2m,
       p.kod_pra,
       p.nazwisko_pra,
       p.imie_pra,
       sta.NAZWA_STA AS nazwa_sta,
       pm.czynnosci_p2m,
       pm.uwagi_p2m,
       pm.odp_p2m
FROM PRA2MAS pm
JOIN PRACOWNICY p ON p.id_pra = pm.id_pra_p2m
LEFT JOIN STANOWISKA sta ON sta.ID_STA = p.id_sta_pra;

-- Notifications linked to employees (filtered by id_pra_p2p), with their status name.
CREATE VIEW qPraPowiadomienia AS
SELECT pw.ID_POW AS id_pow,
       pw.DATA_ZDARZENIA_POW AS data_zdarzenia_pow,
       pw.OPIS_POW AS opis_pow,
       pw.ID_SPO_POW AS id_spo_pow,
       spo.NAZWA_SPO AS nazwa_spo,
       p.id_pra,
       pp.ID_P2P AS id_p2p,
       pp.ID_PRA_P2P AS id_pra_p2p,
       pp.ID_POW_P2P AS id_pow_p2p
FROM PRA2POW pp
JOIN POWIADOMIENIA pw ON pw.ID_POW = pp.ID_POW_P2P
LEFT JOIN STATUSPOWIADOMIENIA spo ON spo.ID_SPO = pw.ID_SPO_POW
LEFT JOIN PRACOWNICY p ON p.id_pra = pp.ID_PRA_P2P;

-- Medical examinations with the fitness as text.
CREATE VIEW qbadania AS
SELECT b.*,
       CASE WHEN b.ZDOLNY <> 0 THEN 'Tak' ELSE 'Nie' END AS zdolny_txt
FROM BADANIA b;

-- Issued equipment with the product, its unit, and the holder's and issuer's names
-- (first name and surname, as the editor shows them).
CREATE VIEW qWyposazenie AS
SELECT w.*,
       prd.KOD AS KOD_PROD,
       prd.NAZWA AS NAZWA_PROD,
       jm.KOD_JM AS KOD_JM,
       CASE WHEN hold.id_pra IS NULL THEN ''
            ELSE coalesce(hold.imie_pra, '') || ' ' || coalesce(hold.nazwisko_pra, '') END AS PRACOWNIK,
       CASE WHEN iss.id_pra IS NULL THEN ''
            ELSE coalesce(iss.imie_pra, '') || ' ' || coalesce(iss.nazwisko_pra, '') END AS PRACOWNIK_WYDAL
FROM WYPOSAZENIE2 w
LEFT JOIN PRODUKTY prd ON prd.ID = w.ID_PROD_WPS
LEFT JOIN JEDNOSTKI_MIARY jm ON jm.ID_JM = w.ID_JM_WPS
LEFT JOIN PRACOWNICY hold ON hold.id_pra = w.ID_PRA_WPS
LEFT JOIN PRACOWNICY iss ON iss.id_pra = w.ID_PRA_WYDAL_WPS;

-- The accidents list with the machine and its kind as text.
CREATE VIEW qWypWypadki AS
SELECT w.data_wypadku_wyp,
       m.NAZWA_MAS AS nazwa_mas,
       m.KOD_MAS AS kod_mas,
       m.RODZAJ_MAS AS rodzaj_mas,
       CASE m.RODZAJ_MAS
           WHEN 0 THEN 'Maszyna'
           WHEN 1 THEN 'Osprzęt'
           WHEN 2 THEN 'Linia produkcyjna'
           WHEN 3 THEN 'Narzędzie'
           ELSE ''
       END AS rodzaj_mas_text,
       w.przyczyna_wyp,
       w.okolicznosci_wyp,
       w.uwagi_wyp,
       w.id_wyp,
       w.id_mas_wyp,
       m.ID_MAS AS id_mas
FROM WYPADKI w
LEFT JOIN MASZYNY m ON m.ID_MAS = w.id_mas_wyp;

-- One accident's printable data (filtered by id_wyp).
CREATE VIEW qPrintWypadek AS
SELECT w.id_wyp,
       w.id_mas_wyp,
       m.KOD_MAS AS kod_mas,
       m.NAZWA_MAS AS nazwa_mas,
       w.data_wypadku_wyp,
       w.przyczyna_wyp,
       w.okolicznosci_wyp,
       w.uwagi_wyp
FROM WYPADKI w
LEFT JOIN MASZYNY m ON m.ID_MAS = w.id_mas_wyp;

-- The employees involved in an accident (filtered by id_wyp).
CREATE VIEW qprintwypadekpracownicy AS
SELECT w2p.id_w2p,
       w2p.id_wyp_w2p AS id_wyp,
       w2p.id_wyp_w2p,
       w2p.id_pra_w2p,
       p.id_pra,
       p.nazwisko_pra,
       p.imie_pra,
       w2p.opis_w2p
FROM WYP2PRA w2p
JOIN PRACOWNICY p ON p.id_pra = w2p.id_pra_w2p;
