#pragma once

#include <QString>

// Trainings without windows.
namespace employees {

// Deletes a training with its machine and employee bindings and its calendar event, all
// or nothing. 1, or -1 after "Nie mogę usunąć wskazanego Szkolenia!".
int DeleteTraining(const QString& trainingId);

}  // namespace employees
