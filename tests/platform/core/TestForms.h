// Small forms and a focusable box for the core tests; every handler writes to one transcript.
#pragma once

#include <QStringList>
#include <functional>
#include <map>
#include <ostream>

#include "QtPrinters.h"
#include "core/Form.h"
#include "core/WinControl.h"

class TTestBox : public TWinControl {
    KOV_CLASS(TTestBox)
public:
    using TWinControl::TWinControl;
};

// The golden transcript that handlers append to, e.g. "a exit", "inner enter".
QStringList& Transcript();

// Injected behaviour: runs inside the handler named "<control> <event>" ("a exit").
std::map<QString, std::function<void()>>& Hooks();

void ResetTestState();

class TFocusForm : public TForm {
    KOV_CLASS(TFocusForm)
public:
    explicit TFocusForm(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("TestFocus"); }
    TWinControl& Box(const QString& name) { return *FindAs<TWinControl>(*this, name); }
    Word zeroKey = 0;

    void Enter(TObject* sender);
    void Exit(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    void ControlKeyDown(TObject* sender, Word& key, TShiftState shift);
    void FormActivate(TObject* sender);
};

class TBaseForm : public TForm {
    KOV_CLASS(TBaseForm)
public:
    explicit TBaseForm(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("TestBase"); }
    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void Enter(TObject* sender);
    // When set, FormCreate notes whether the reference already points at the new form.
    static inline TBaseForm** watchedRef = nullptr;
};

class TDerivedForm : public TBaseForm {
    KOV_CLASS(TDerivedForm)
public:
    explicit TDerivedForm(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("TestDerived"); }
    void FormCreate(TObject* sender);
};

class TDialogForm : public TForm {
    KOV_CLASS(TDialogForm)
public:
    explicit TDialogForm(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("TestDialog"); }
    TWinControl& Box(const QString& name) { return *FindAs<TWinControl>(*this, name); }
    TCloseAction closeAction = TCloseAction::caFree;
    void OkClick(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormActivate(TObject* sender);
};
