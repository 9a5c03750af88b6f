#pragma once
// The category tables of the application form shown as what they are: a matrix of amount fields,
// one row per kind of cost and one column per category, with their titles. The builder makes the
// fields (registry, order, properties) section by section; this moves them into one titled table.
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;

// Moves the fields (row by row, columnas.size() per row) out of their sections of the scroll box
// into one table at the place of the first section; their captions go, the table's titles say it.
void MostrarEnMatriz(QWidget* caja, const QString& titulo, const QList<QWidget*>& campos, const QStringList& filas,
                     const QStringList& columnas, const std::function<QLabel*(QWidget*)>& caption);
