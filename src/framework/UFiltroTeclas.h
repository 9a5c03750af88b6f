#pragma once
// The key filters of the amount and digit fields, shared by the application form's pages and the
// participant frame: a refused character never reaches the field.
#include <QHash>
#include <QObject>
#include <QString>

class QKeyEvent;
class QWidget;

namespace teclas {

enum class TTeclas { Importe, Digitos };

// Whether a typed character is taken: a digit field takes digits only; an amount takes every
// character (its exit check reads or refuses the whole text). Characters that are no printable
// text (backspace, control keys) are never filtered.
bool TeclaAdmitida(TTeclas tipo, const QString& texto, QChar c);
// The amount keys, for an owner that filters a field's keys itself: true when the key was dealt
// with (dropped, or the keypad's decimal key typed as the comma) and must go no further.
bool FiltrarTeclaImporte(QWidget* campo, const QKeyEvent* k);

// One filter serves every field of its owner.
class TFiltroTeclas : public QObject {
    Q_OBJECT  // FiltroDe finds it among the owner's children by its type
        public : explicit TFiltroTeclas(QObject* parent)
        : QObject(parent) {}
    void Anyadir(QWidget* w, TTeclas tipo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHash<QObject*, TTeclas> FTipos;
};

// The owner's filter, made on first use.
TFiltroTeclas* FiltroDe(QObject* dueno);

}  // namespace teclas
