-- The steps of the database upgrade, written into the upgrade database "data/zelmupg.mdb"
-- at build time. One row per step: the version it leads to, its place within the version,
-- one Jet statement run on the main database or the name of a migration built into the
-- program, and the heading named in an error. The last step of every version writes the
-- version number, which nothing else in the program writes.
--
-- A new database is created at version 28; its schema is the program's schema scripts.
-- What those scripts gain without a new version (indexes, views, triggers, new tables with
-- their rows, objects they drop) reaches an existing database at start-up, after this
-- upgrade and before the login: core::UpdateSchema compares it with the scripts.
-- The built-in migrations keep the versions that introduced them.

CREATE TABLE skrypty (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    wersja INTEGER NOT NULL,
    kolejnosc INTEGER NOT NULL,
    zapytanie TEXT NOT NULL,
    naglowek TEXT
);
CREATE INDEX IX_skrypty_wersja ON skrypty(wersja, kolejnosc);

-- Version 2.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (2, 1, 'UPDATE opcje SET wartosc_opcji = ''2'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 2');

-- Version 3.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (3, 1, 'UPDATE opcje SET wartosc_opcji = ''3'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 3');

-- Version 4.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (4, 1, 'UPDATE opcje SET wartosc_opcji = ''4'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 4');

-- Version 5.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (5, 1, 'UPDATE opcje SET wartosc_opcji = ''5'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 5');

-- Version 6.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (6, 1, 'UPDATE opcje SET wartosc_opcji = ''6'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 6');

-- Version 7.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (7, 1, 'UPDATE opcje SET wartosc_opcji = ''7'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 7');

-- Version 8.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (8, 1, 'UPDATE opcje SET wartosc_opcji = ''8'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 8');

-- Version 9.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (9, 1, 'UPDATE opcje SET wartosc_opcji = ''9'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 9');

-- Version 10.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (10, 1, 'UPDATE opcje SET wartosc_opcji = ''10'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 10');

-- Version 11.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (11, 1, 'UPDATE opcje SET wartosc_opcji = ''11'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 11');

-- Version 12.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (12, 1, 'UPDATE opcje SET wartosc_opcji = ''12'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 12');

-- Version 13.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (13, 1, 'UPDATE opcje SET wartosc_opcji = ''13'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 13');

-- Version 14.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (14, 1, 'UPDATE opcje SET wartosc_opcji = ''14'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 14');

-- Version 15.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (15, 1, 'UPDATE opcje SET wartosc_opcji = ''15'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 15');

-- Version 16.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (16, 1, 'ZN16CONVERTWZ', 'Podział pozycji WZ na pozycje PZ, z których pobrano części');
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (16, 2, 'UPDATE opcje SET wartosc_opcji = ''16'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 16');

-- Version 17.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (17, 1, 'PATCH171', 'Uzupełnienie maszyn w pozycjach WZ wydanych z rezerwacji');
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (17, 2, 'UPDATE opcje SET wartosc_opcji = ''17'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 17');

-- Version 18.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (18, 1, 'ZNCZEAKTCJ', 'Ceny jednostkowe części według ostatniego zakupu');
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (18, 2, 'UPDATE opcje SET wartosc_opcji = ''18'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 18');

-- Version 19.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (19, 1, 'DATYPRZ115', 'Przeliczenie dat ostatniego i poprzedniego przeglądu');
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (19, 2, 'UPDATE opcje SET wartosc_opcji = ''19'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 19');

-- Version 20.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (20, 1, 'UPDATE opcje SET wartosc_opcji = ''20'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 20');

-- Version 21.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (21, 1, 'UPDATE opcje SET wartosc_opcji = ''21'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 21');

-- Version 22.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (22, 1, 'UPDATE opcje SET wartosc_opcji = ''22'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 22');

-- Version 23.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (23, 1, 'UPDATE opcje SET wartosc_opcji = ''23'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 23');

-- Version 24.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (24, 1, 'UPDATE opcje SET wartosc_opcji = ''24'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 24');

-- Version 25.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (25, 1, 'UPDATE opcje SET wartosc_opcji = ''25'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 25');

-- Version 26.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (26, 1, 'UPDATE opcje SET wartosc_opcji = ''26'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 26');

-- Version 27.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (27, 1, 'UPDATE opcje SET wartosc_opcji = ''27'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 27');

-- Version 28.
INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) VALUES (28, 1, 'UPDATE opcje SET wartosc_opcji = ''28'' WHERE nazwa_opcji = ''db_wersja''', 'Wersja bazy danych 28');
