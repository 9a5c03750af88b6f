#pragma once
// The realistic full application the program's figures are measured on: every field of the form
// filled, every table of the form twenty rows long, and eleven participants whose frame tables all
// hold twenty rows (the cost and role rows spread over five activities). What is written is then
// opened and saved by the program itself until it stays as it is, so that the file holds what the
// program would have written after a user filled it in: the totals it computes, the fields its
// rules empty. Written once into the current program folder; the tests open it too.
#include "BenchComun.h"
#include "common/FicheroDatos.h"
#include "common/UUtilidades.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ReglasFrame.h"
#include "subforms/UFrame_empresas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTableWidget>

namespace bench {

constexpr int kParticipantesCompleta = 11;
constexpr int kFilasCompleta = 20;
constexpr int kActividadesCompleta = 5;

// The component names of a form and of its frame, by kind, as a bare copy of them needs.
struct TNombresControles {
    QStringList edits, casillas, listas, memos, tablas;
    void Sumar(const QList<QObject*>& lista) {
        for (QObject* o : lista) {
            if (qobject_cast<QLineEdit*>(o)) edits << o->objectName();
            else if (qobject_cast<QCheckBox*>(o)) casillas << o->objectName();
            else if (qobject_cast<QComboBox*>(o)) listas << o->objectName();
            else if (qobject_cast<QPlainTextEdit*>(o)) memos << o->objectName();
            else if (qobject_cast<QTableWidget*>(o)) tablas << o->objectName();
        }
    }
    int Campos() const { return int(edits.size() + casillas.size() + listas.size() + memos.size()); }
};

// A table's rows (twenty unless told) as the program's editors write them: a concept, amounts, and
// in the cost and role tables the activity (r mod 5) + 1 in the column that names it.
inline void LlenarTabla(TStringAlignGrid* g, int filas = kFilasCompleta) {
    g->SetRowCount(filas + 1);
    const QString n = g->objectName();
    for (int r = 1; r <= filas; ++r) {
        for (int c = 0; c <= g->ColCount(); ++c) g->SetCells(c, r, FormatearImporte(r * 10.0 + c));
        g->SetCells(0, r, QStringLiteral("Concepte %1").arg(r));
        g->SetCells(g->ColCount(), r, QString::number(r));
        const QString act = QString::number(r % kActividadesCompleta + 1);
        if (n == QLatin1String("act")) {
            if (r > kActividadesCompleta) continue;
            g->SetCells(0, r, QString::number(r));
            g->SetCells(1, r, QStringLiteral("Activitat %1").arg(r));
            g->SetCells(2, r, QStringLiteral("01/02/2019"));
            g->SetCells(3, r, QStringLiteral("30/11/2019"));
        } else if (n.startsWith(QLatin1String("rolActivitat"))) {
            g->SetCells(0, r, act);
        } else if (n == QLatin1String("dad") || n == QLatin1String("ddg") || n == QLatin1String("dad2")) {
            g->SetCells(1, r, QStringLiteral("R"));
            g->SetCells(2, r, act);
        } else if (n == QLatin1String("daud") || n == QLatin1String("daud2") || n == QLatin1String("ddv")) {
            g->SetCells(1, r, act);
        } else if (n.startsWith(QLatin1String("dpc")) || n.startsWith(QLatin1String("dcd")) ||
                   n.startsWith(QLatin1String("dmi")) || n.startsWith(QLatin1String("das")) || n == QLatin1String("perp")) {
            g->SetCells(2, r, QStringLiteral("D"));
            g->SetCells(3, r, act);
        }
    }
    if (n == QLatin1String("act")) g->SetRowCount(kActividadesCompleta + 1);
}

// A form field's value as a user would have typed or picked it.
inline QString ValorCampo(QObject* o, int n, int participantes = kParticipantesCompleta) {
    const QString nombre = o->objectName();
    if (nombre == QLatin1String("soldiaf")) return QStringLiteral("15");
    if (nombre == QLatin1String("solmesf")) return QStringLiteral("Gener");
    if (nombre == QLatin1String("dadgnemp")) return QString::number(participantes);
    if (nombre == QLatin1String("dginiral")) return QStringLiteral("01/01/2019");
    if (nombre == QLatin1String("dgfinral")) return QStringLiteral("31/12/2019");
    if (auto* e = qobject_cast<TPBEditEx*>(o)) {
        const int max = e->LongitudMaxima();
        // Amount fields (right-aligned) hold amounts, as the totals read them back.
        if (e->alignment() & Qt::AlignRight) return QStringLiteral("1.234,56");
        if (max > 0 && max <= 4) return QString::number(n % 10 + 10).left(max);
        return (QStringLiteral("Valor %1 ").arg(n) + nombre).left(max > 0 ? max : 60);
    }
    if (qobject_cast<TMemoEx*>(o)) return QStringLiteral("Valor %1\r\nsegona línia").arg(n);
    if (qobject_cast<TCheckBoxEx*>(o)) return QStringLiteral("S");
    if (auto* c = qobject_cast<TComboBoxExt*>(o)) return c->count() > 0 ? QStringLiteral("0") : QStringLiteral("-1");
    return QString();
}

// Writes the application "nombre" into the applications folder of the current program folder and
// gives the names of the controls of the form and of its frame.
inline TNombresControles EscribirAplicacionCompleta(const QString& nombre, int participantes = kParticipantesCompleta) {
    TFZEMVO plantilla;
    TFrame_empresas* frame = plantilla.Participantes()->Frame();
    TNombresControles nombres;
    nombres.Sumar(plantilla.Componentes().Lista());
    nombres.Sumar(frame->ComponentesFrame().Lista());

    // The participants: the frame's fields and tables filled, its totals computed.
    // The project's name and dates are the form's, copied in on every load (below); the agency-code
    // labels are empty in an application that was never submitted.
    const QStringList delFormulario = {QStringLiteral("fitxempproj"), QStringLiteral("fitxempdginiral"),
                                       QStringLiteral("fitxempdgfinral"), QStringLiteral("fitxempnum")};
    for (QObject* o : frame->ComponentesFrame().Lista()) {
        const QString n = o->objectName();
        if (delFormulario.contains(n) || n.startsWith(QLatin1String("codTAVEK_S_"))) continue;
        if (n == QLatin1String("fdiaf")) qobject_cast<QLineEdit*>(o)->setText(QStringLiteral("15"));
        else if (n == QLatin1String("fmesf")) qobject_cast<QLineEdit*>(o)->setText(QStringLiteral("Gener"));
        else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(QStringLiteral("1.234,56"));
        else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) LlenarTabla(g);
    }
    // A company with its own legal personality: the other legal form's fields are empty, as the
    // frame leaves them whenever a participant is shown or the legal form is ticked.
    {
        // Ticked as a load ticks it: the groups follow below, without the question a user's tick
        // asks before emptying the filled fields of the other legal form.
        const QScopedValueRollback<bool> cargando(frame->Cargando, true);
        frame->Control<TCheckBoxEx>(QStringLiteral("fitxemppj1"))->setChecked(true);
    }
    frame->Reglas().DeshabilitarGruposPJ();
    frame->Reglas().HabilitarGruposPJ();
    LlenarTabla(plantilla.Grid(QStringLiteral("act")));
    plantilla.TotalesParticipante();
    plantilla.ResumenActividades();

    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    const TXMLDatosType datos = raiz.Get_Datos();
    const TXMLCamposType campos = datos.Get_Campos();
    const TXMLTablasType tablas = datos.Get_Tablas();
    // The form's own fields and tables, straight into the document from the form's registry.
    int n = 0;
    QHash<QString, QString> valores;
    for (QObject* o : plantilla.Componentes().Lista()) {
        if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
            // The participant list and the computed summary are the form's own, never stored filled.
            if (o->objectName() == QLatin1String("empresaspp") || o->objectName() == QLatin1String("mem2_8")) continue;
            LlenarTabla(g);
            const TXMLTablaType t = tablas.Add();
            t.Set_Id(o->objectName());
            const TXMLFilasType filas = t.Get_Filas();
            for (int r = 1; r < g->RowCount(); ++r) {
                const TXMLFilaType fila = filas.Add();
                for (const QString& c : g->Rows(r)) fila.Add(c);
            }
            const TXMLFilaType vacia = filas.Add();
            for (int c = 0; c <= g->ColCount(); ++c) vacia.Add({});
            continue;
        }
        if (!qobject_cast<TPBEditEx*>(o) && !qobject_cast<TMemoEx*>(o) && !qobject_cast<TCheckBoxEx*>(o) &&
            !qobject_cast<TComboBoxExt*>(o))
            continue;
        const TXMLCampoType campo = campos.Add();
        campo.Set_Nombre(o->objectName());
        campo.Set_Valor(ValorCampo(o, n++, participantes));
        valores.insert(o->objectName(), campo.Get_Valor());
    }
    frame->Edit(QStringLiteral("fitxempproj"))->setText(valores.value(QStringLiteral("projdescrip")));
    frame->Edit(QStringLiteral("fitxempdginiral"))->setText(valores.value(QStringLiteral("dginiral")));
    frame->Edit(QStringLiteral("fitxempdgfinral"))->setText(valores.value(QStringLiteral("dgfinral")));
    AnyadirParticipantes(frame, datos.Get_Anexos(), participantes);
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
    QDir().mkpath(CarpetaSolicitud(nombre));
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        TFZEMVO f;
        f.AbrirSolicitud(nombre);
        f.GuardarSolicitud();
    }
    return nombres;
}

}  // namespace bench
