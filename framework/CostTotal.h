#pragma once

#include <QList>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

// The total cost of a repair or an inspection follows what "Suma" gives whenever one of its
// parts changes (a performer's labour ticked, the parts cost computed), until the user types
// the total by hand; "Suma" makes it follow again. Nothing is recomputed while form is
// hidden, so the stored total stays as it was loaded.
void FollowSum(QWidget* form, QLineEdit* total, const QList<QLineEdit*>& parts,
               QAbstractButton* sumButton, std::function<void()> sum);
