#pragma once
// A small stand-in for the application form as the table rules see it: grids, fields and tool bars
// by name in the form and in the participant frame, a participant list whose participants keep
// their own collaboration rows, editors and dialogs played by the test, and a log of the totals and
// saves the rules ask for.
#include "ContextoReglasPrueba.h"
#include "form/TablasComun.h"
#include "framework/UDespachadorSalida.h"
#include "framework/PBEditEx.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QDomDocument>
#include <QHash>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

class TFormularioTablasPrueba : public QWidget, public TContextoReglasPrueba {
public:
    TFormularioTablasPrueba() {
        setObjectName("FZEMVO");
        FLayout = new QVBoxLayout(this);
        FDoc = DocumentoVacio();
        resize(900, 700);
    }

    // ---- building ----
    TStringAlignGrid* grid(const QString& nombre, int columnas, TAmbitoTabla a = TAmbitoTabla::Formulario) {
        auto* barra = new QToolBar(this);
        barra->hide();
        FLayout->addWidget(barra);
        auto* g = new TStringAlignGrid(this);
        g->setObjectName(nombre);
        g->SetColCount(columnas);
        g->SetRowCount(2);
        FLayout->addWidget(g);
        mapa(a).insert(nombre, g);
        FBarras.insert(clave(nombre, a), barra);
        return g;
    }
    // An edit of that name: made once, as the form has one control per name (the rules hold the
    // controls they resolved at their install); a second call gives it the text.
    TPBEditEx* edit(const QString& nombre, const QString& texto = {}, TAmbitoTabla a = TAmbitoTabla::Formulario) {
        if (auto* hecho = qobject_cast<TPBEditEx*>(mapa(a).value(nombre))) {
            hecho->setText(texto);
            return hecho;
        }
        auto* e = new TPBEditEx(this);
        e->setObjectName(nombre);
        e->setText(texto);
        mapa(a).insert(nombre, e);
        return e;
    }
    void anyadir(QObject* o, TAmbitoTabla a = TAmbitoTabla::Formulario) { mapa(a).insert(o->objectName(), o); }
    QString texto(const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario) const {
        return tablas::Texto(Componente(nombre, a));
    }
    // A participant list of n participants (and its final "<nova empresa>" row); each participant
    // keeps the rows of the frame's "dcd3" as last stored.
    void participantes(const QList<QList<QStringList>>& dcd3) {
        TStringAlignGrid* lista = qobject_cast<TStringAlignGrid*>(Componente("empresaspp", TAmbitoTabla::Formulario));
        if (!lista) lista = grid("empresaspp", 1);
        lista->SetRowCount(2 + dcd3.size());
        for (int i = 0; i < dcd3.size(); ++i) lista->SetCells(0, i + 1, QString("Empresa %1").arg(i + 1));
        lista->SetCells(0, dcd3.size() + 1, "<nova empresa>");
        FGuardados = dcd3;
        Mostrar(dcd3.isEmpty() ? 0 : 1);
    }
    void Mostrar(int fila) {
        FMostrado = fila;
        TStringAlignGrid* g = qobject_cast<TStringAlignGrid*>(Componente("dcd3", TAmbitoTabla::Frame));
        if (!g || fila < 1 || fila > FGuardados.size()) return;
        VaciarGrid(g);
        for (const QStringList& f : FGuardados[fila - 1]) AnyadirFilaGrid(g, f);
        FLlamadas << QString("Mostrar %1").arg(fila);
    }

    // ---- IContextoReglas ----
    QWidget* Formulario() override { return this; }
    QObject* Componente(const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario) const override {
        return (a == TAmbitoTabla::Frame ? FFrame : FForm).value(nombre);
    }
    QToolBar* BarraTabla(const QString& grid, TAmbitoTabla a) const override { return FBarras.value(clave(grid, a)); }
    void RegistrarAccion(QObject* c) override {
        FForm.insert(c->objectName(), c);
        FOrden << c;
    }
    QList<QObject*> Componentes() const override { return FOrden; }
    void MostrarControl(QWidget*) override {}
    TDespachadorSalida& Despachador() override { return FDespachador; }
    bool Cargando() const override { return false; }
    void LimpiarGrid(TStringAlignGrid* g) override { VaciarGrid(g); }
    void AbrirEditorTabla(const TEditorTabla& editor, TStringAlignGrid* g, int modo, const QString& caption) override {
        FLlamadas << QString("%1 %2 %3").arg(QLatin1String(editor.Clase), g->objectName()).arg(modo);
        FCaptions << caption;
        if (FEditor) FEditor(g, modo);
    }
    bool AbrirDialogoDeclaracion(const TEditorTabla& d, TStringAlignGrid* g, bool nueva) override {
        FLlamadas << QString("%1 %2").arg(QLatin1String(d.Clase), nueva ? "NuevaFila" : "EditarFila");
        return FDialogo ? FDialogo(g, nueva) : false;
    }
    void TotalesSolicitante() override { FLlamadas << "TotalesSolicitante"; }
    void TotalesParticipante() override { FLlamadas << "TotalesParticipante"; }
    void ResumenActividades() override { FLlamadas << "ResumenActividades"; }
    void RecorrerParticipantes(const std::function<void()>& paso) override {
        const int antes = FMostrado;
        for (int r = 1; r <= FGuardados.size(); ++r) {
            Mostrar(r);
            paso();
        }
        Mostrar(antes);
    }
    void GuardarParticipante() override {
        FLlamadas << QString("Guardar %1").arg(FMostrado);
        TStringAlignGrid* g = qobject_cast<TStringAlignGrid*>(Componente("dcd3", TAmbitoTabla::Frame));
        if (!g || FMostrado < 1) return;
        QList<QStringList> filas;
        for (int r = 1; r < g->RowCount(); ++r)
            if (!GridVacio(g)) filas << g->Rows(r);
        FGuardados[FMostrado - 1] = filas;
    }
    TXMLSolicitudType Raiz() const override { return GetSolicitud(FDoc); }
    void SetPreguntarCambiosParticipante(bool p) override {
        if (FPreguntar) *FPreguntar = p;
    }
    void TotalesFinanciacion() override {
        if (FTotalesFinanciacion) FTotalesFinanciacion();
    }

    // ---- what the test plays and reads ----
    std::function<void(TStringAlignGrid*, int)> FEditor;
    std::function<bool(TStringAlignGrid*, bool)> FDialogo;
    // Where the participant-switch question is noted, and what the financing tables do.
    bool* FPreguntar = nullptr;
    std::function<void()> FTotalesFinanciacion;
    QStringList FLlamadas;
    QStringList FCaptions;
    QList<QList<QStringList>> FGuardados;
    int FMostrado = 0;
    QDomDocument FDoc;

private:
    static QString clave(const QString& g, TAmbitoTabla a) { return (a == TAmbitoTabla::Frame ? "frame:" : "") + g; }
    QHash<QString, QObject*>& mapa(TAmbitoTabla a) { return a == TAmbitoTabla::Frame ? FFrame : FForm; }
    QHash<QString, QObject*> FForm, FFrame;
    QHash<QString, QToolBar*> FBarras;
    QList<QObject*> FOrden;
    QVBoxLayout* FLayout;
    TDespachadorSalida FDespachador{[](QWidget*) {}};
};
