#include "framework/ULecturaComponentes.h"

#include "framework/UComponentes.h"
#include "platform/TStringAlignGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace {
template <class T>
T* Como(const TComponentes& componentes, const QString& nombre)
{
    return qobject_cast<T*>(componentes.Buscar(nombre));
}
}  // namespace

ILecturaFormulario::TClase TLecturaComponentes::ClaseDe(const QObject* c)
{
    // The one place that tells the readers' kinds apart; derived controls count as their base.
    if (!c) return TClase::Ninguna;
    if (qobject_cast<const QLineEdit*>(c)) return TClase::Edit;
    if (qobject_cast<const QPlainTextEdit*>(c)) return TClase::Memo;
    if (qobject_cast<const QCheckBox*>(c)) return TClase::Check;
    if (qobject_cast<const QComboBox*>(c)) return TClase::Combo;
    if (qobject_cast<const TStringAlignGrid*>(c)) return TClase::Rejilla;
    if (qobject_cast<const QLabel*>(c)) return TClase::Etiqueta;
    return TClase::Otra;
}

ILecturaFormulario::TClase TLecturaComponentes::Clase(const QString& nombre) const
{
    return ClaseDe(FComponentes.Buscar(nombre));
}

QStringList TLecturaComponentes::Nombres() const
{
    QStringList nombres;
    for (QObject* c : FComponentes.Lista())
        if (!c->objectName().isEmpty()) nombres << c->objectName();
    return nombres;
}

QString TLecturaComponentes::Texto(const QString& nombre) const
{
    QObject* c = FComponentes.Buscar(nombre);
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(c)) return m->toPlainText();
    if (auto* b = qobject_cast<QComboBox*>(c)) return b->currentText();
    return QString();
}

bool TLecturaComponentes::Marcado(const QString& nombre) const
{
    auto* c = Como<QCheckBox>(FComponentes, nombre);
    return c && c->isChecked();
}

QString TLecturaComponentes::TextoCombo(const QString& nombre) const
{
    auto* c = Como<QComboBox>(FComponentes, nombre);
    return c ? c->currentText() : QString();
}

QStringList TLecturaComponentes::ElementosCombo(const QString& nombre) const
{
    QStringList elementos;
    if (auto* c = Como<QComboBox>(FComponentes, nombre))
        for (int i = 0; i < c->count(); ++i) elementos << c->itemText(i);
    return elementos;
}

QStringList TLecturaComponentes::Lineas(const QString& nombre) const
{
    auto* m = Como<QPlainTextEdit>(FComponentes, nombre);
    if (!m || m->document()->isEmpty()) return {};
    return m->toPlainText().split(QLatin1Char('\n'));
}

int TLecturaComponentes::Tag(const QString& nombre) const
{
    QObject* c = FComponentes.Buscar(nombre);
    return c ? c->property("Tag").toInt() : 0;
}

int TLecturaComponentes::Filas(const QString& rejilla) const
{
    auto* g = Como<TStringAlignGrid>(FComponentes, rejilla);
    return g ? g->RowCount() : 0;
}

int TLecturaComponentes::Columnas(const QString& rejilla) const
{
    auto* g = Como<TStringAlignGrid>(FComponentes, rejilla);
    return g ? g->ColCount() : 0;
}

QString TLecturaComponentes::Celda(const QString& rejilla, int columna, int fila) const
{
    auto* g = Como<TStringAlignGrid>(FComponentes, rejilla);
    if (!g || columna < 0 || fila < 0 || columna >= g->ColCount() || fila >= g->RowCount()) return QString();
    return g->Cells(columna, fila);
}
