#pragma once

#include <QCheckBox>
#include <QString>

#include "platform/controls/XStatusBar.h"

// The program's check box: shows its status-bar hint while it has the focus. OnEnter and
// OnExit fire after that.
class TXCheckBox : public QCheckBox, public TXHintHolder {
    Q_OBJECT
public:
    explicit TXCheckBox(QWidget* parent = nullptr);
    explicit TXCheckBox(const QString& text, QWidget* parent = nullptr);

    QString UniqueName() const { return m_uniqueName; }
    void SetUniqueName(const QString& name) { m_uniqueName = name; }

signals:
    void OnEnter();
    void OnExit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_uniqueName;
};
