#pragma once

#include <functional>

#include "framework/uxfmLst.h"

// The lists of the small dictionaries, shown in the pick-list dialog
// (Interface::LstSimple and the like), where rows are chosen, added, edited and deleted.

// Locations; adding, editing and deleting need the machines change right "M". The location
// with the lowest key is never deleted.
class TfmMieLst : public TxfmLst {
    Q_OBJECT
public:
    TfmMieLst(core::TStringMap* params, QWidget* owner);
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    // Deletes the location unless it has the lowest key; failures are reported.
    void DeleteLocation(const QString& id);
};

// Machine states; the state with the lowest key is never deleted.
class TfmSmsLst : public TxfmLst {
    Q_OBJECT
public:
    TfmSmsLst(core::TStringMap* params, QWidget* owner);
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    void DeleteMachineState(const QString& id);
};

// Cost centres; adding and editing open the costs subsystem's editor (ModuleServices).
class TfmCksLst : public TxfmLst {
    Q_OBJECT
public:
    TfmCksLst(core::TStringMap* params, QWidget* owner);
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

// Units of measure.
class TfmJmLst : public TxfmLst {
    Q_OBJECT
public:
    TfmJmLst(core::TStringMap* params, QWidget* owner);
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

// Media kinds.
class TfmRmLst : public TxfmLst {
    Q_OBJECT
public:
    TfmRmLst(core::TStringMap* params, QWidget* owner);
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

// Part types; keys below 2 are never deleted.
class TfmCztLst : public TxfmLst {
    Q_OBJECT
public:
    TfmCztLst(core::TStringMap* params, QWidget* owner);
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

// Defect types (change right "N").
class TfmUrdLst : public TxfmLst {
    Q_OBJECT
public:
    TfmUrdLst(core::TStringMap* params, QWidget* owner);
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

// Employment types (change right "P"); keys below 2 are neither edited nor deleted.
class TfmRztLst : public TxfmLst {
    Q_OBJECT
public:
    TfmRztLst(core::TStringMap* params, QWidget* owner);
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};
