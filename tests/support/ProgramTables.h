#pragma once

// The tables without which the data module takes a file for another program's
// (core::AskProgramDatabase): OPCJE with its version row and UZYTKOWNICY. A test database
// adds MASZYNY, which it needs too, with the columns its tests use.
namespace zelmtest {

inline const char* const kProgramTables = R"(
CREATE TABLE OPCJE (
    nazwa_opcji TEXT(50) COLLATE POLISH_NOCASE,
    wartosc_opcji TEXT(255) COLLATE POLISH_NOCASE
);
INSERT INTO OPCJE (nazwa_opcji, wartosc_opcji) VALUES ('db_wersja', '28');
CREATE TABLE UZYTKOWNICY (
    ID_UZY INTEGER PRIMARY KEY AUTOINCREMENT,
    LOGIN_UZY TEXT(50) COLLATE POLISH_NOCASE,
    HASLO_UZY TEXT(255) COLLATE POLISH_NOCASE
);
)";

}  // namespace zelmtest
