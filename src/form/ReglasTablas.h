#pragma once
// The rules of the application form's tables joined to the form: the budget commands, the financing
// tables and the declaration and capital tables, reaching the form, its participant frame, the row
// editors and the declaration dialogs through this one object. The form holds it and calls it from
// its hooks (built, opened, totals).
#include "form/ComandosTablas.h"
#include "form/TablasDeclaracion.h"
#include "form/TotalesFinanciacion.h"
#include "subforms/UPropietarioDeclaracion.h"
#include "subforms/UPropietarioEditor.h"

#include <QObject>
#include <functional>
#include <memory>

class TFZEMVO;
class TFrame_empresas;

class TReglasTablas : public QObject, public IFormularioTablas, public IPropietarioDeclaracion {
    Q_OBJECT
public:
    explicit TReglasTablas(TFZEMVO& form);
    ~TReglasTablas() override;

    // Once the form's controls (and its frame's) are built.
    void Instalar();

    TComandosTablas& Comandos() { return *FComandos; }
    TTotalesFinanciacion& Financiacion() { return FFinanciacion; }
    TTablasDeclaracion& Declaracion() { return *FDeclaracion; }

    // ---- IFormularioTablas ----
    QObject* ComponenteTablas(const QString& nombre, TAmbitoTabla ambito) const override;
    QToolBar* BarraTabla(const QString& grid, TAmbitoTabla ambito) const override;
    void RegistrarComponenteTablas(QObject* componente) override;
    QList<QObject*> ComponentesTablas() const override;
    void AbrirEditorFila(const QString& editor, TStringAlignGrid* grid, int modo, const QString& caption) override;
    void AbrirEditorTabla(const TEditorTabla& editor, TStringAlignGrid* grid, int modo, const QString& caption) override;
    bool AbrirDialogoDeclaracion(const QString& dialogo, TStringAlignGrid* grid, bool nueva) override;
    void TotalesSolicitante() override;
    void TotalesParticipante() override;
    void ResumenActividades() override;
    void RecorrerParticipantes(const std::function<void()>& paso) override;
    void GuardarParticipante() override;
    TXMLSolicitudType RaizSolicitud() const override;
    bool AbriendoSolicitud() const override;
    bool RetenerFinanciacion() override;

    // ---- IPropietarioDeclaracion ----
    void ActualizarTotalesDeclaracion(TStringAlignGrid* grid) override;
    void AjustarFilasDeclaracion(TStringAlignGrid* grid) override;

    // What a row editor opened on that grid reaches: the form's tables, or the participant's when
    // the grid belongs to the frame; the project's dates and scope always come from the form.
    IPropietarioEditor* PropietarioEditor(TStringAlignGrid* grid) override;

private:
    class TPropietarioEditor : public IPropietarioEditor {
    public:
        TPropietarioEditor(TReglasTablas& reglas, bool frame) : FReglas(reglas), FFrame(frame) {}
        QString AmbitoProyecto() const override;
        TStringAlignGrid* GridPorNombre(const QString& nombre) const override;
        QString dginiral() const override;
        QString dgfinral() const override;
        QString projdurada() const override;
        bool Cargando() const override;
        void LimpiarGrid(TStringAlignGrid* grid) override;

    private:
        QString TextoFormulario(const QString& nombre) const;
        TReglasTablas& FReglas;
        bool FFrame;
    };

    TFrame_empresas* Frame() const;

    TFZEMVO& FForm;
    std::unique_ptr<TComandosTablas> FComandos;
    TTotalesFinanciacion FFinanciacion;
    std::unique_ptr<TTablasDeclaracion> FDeclaracion;
    TPropietarioEditor FPropietarioFormulario{*this, false};
    TPropietarioEditor FPropietarioFrame{*this, true};
};
