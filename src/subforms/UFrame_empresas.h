#pragma once
// TFrame_empresas: the frame in which the user enters one participant company of the project (its
// identity, representatives, economic data, centre, shareholders, declarations, project place,
// budget breakdowns, declaration tables, result indicators and financing plan). The application
// form embeds one, shows one participant at a time in it and stores each participant as one annex.
//
// The frame is built from its control tables (ControlesFrame*.cpp) by the shared builder, on
// thirteen pages of one page control. The field rules, the table commands and the company-data
// lookup join it through the virtual operations below, whose base versions do nothing.
#include "framework/UTablaControles.h"
#include "subforms/UFrame_base.h"
#include "subforms/UPropietarioDeclaracion.h"

#include <QStringList>
#include <memory>

class TPaginas;
class TPBEditEx;
class TReglasFrame;

// What the participant frame needs of the form that embeds it, beyond the base's needs.
class IPropietarioFrameEmpresas : public IPropietarioFrame {
public:
    // True while the form loads a participant into the frame or clears it.
    virtual bool CargandoParticipante() const = 0;
    // The participant's budget totals and the activity summaries, recomputed from the frame.
    virtual void TotalesParticipante() = 0;
    virtual void ResumenActividades() = 0;
};

class TFrame_empresas : public TFrame_base, public IPropietarioDeclaracion {
    Q_OBJECT
public:
    // With instalarReglas the frame installs its own rules at once (a frame on its own); the
    // application form instead runs them from its list of rules, before its own.
    explicit TFrame_empresas(QWidget* parent = nullptr, bool instalarReglas = true);
    // Names the frame's controls for assistive technology, once its rules have added their commands.
    void NombrarControles();
    ~TFrame_empresas() override;

    void LimpiarCampos() override;
    // The frame's participant checks (shareholders, financing plan, contribution); none yet.
    bool ValidarObligados(IListaErrores* errores, const QString& solicitud) override;

    // ---- The frame's rules (ReglasFrame*.cpp): the legal-form groups, the company type, the
    // participant's change mark, the declaration tables' rows and the indicators are theirs ----
    // Empties one of the frame's own tables (the declaration tables refresh their totals).
    virtual void LimpiarGrid(TStringAlignGrid* grid);
    // The declaration dialogs' owner: totals and row heights of the frame's declaration tables.
    void ActualizarTotalesDeclaracion(TStringAlignGrid* grid) override;
    void AjustarFilasDeclaracion(TStringAlignGrid* grid) override;
    TReglasFrame& Reglas() const { return *FReglas; }

    // ---- State the form sets ----
    bool Cargando = false;   // an annex is being loaded into the frame
    bool Limpiando = false;  // the frame is being cleared
    QString NIFAnterior;     // the tax number shown when fitxemnif got the focus

    // ---- Structure ----
    TPaginas* AdvPageControl2() const { return FPaginas; }
    QWidget* Pagina(const QString& nombre) const;
    void SetPaginaVisible(const QString& nombre, bool visible);
    bool PaginaVisible(const QString& nombre) const;
    // The scroll boxes of the frame's pages, in page order (the participant check walks them).
    QList<QWidget*> Cajas() const { return FCajas; }
    const TConstructorControles& Constructor() const { return *FConstructor; }
    TPBEditEx* Edit(const QString& nombre) const;
    TStringAlignGrid* Grid(const QString& nombre) const;
    // Every grid of the frame, in creation order.
    QList<TStringAlignGrid*> Grids() const;
    // The total fields that show "0,00" for a new company.
    QStringList CamposTotales() const;

private:
    void Construir();
    // Generated fields laid out as a table with row and column titles, each field still a direct
    // child of the page's scroll box.
    void ConstruirMatriz(QWidget* caja, const QString& seccion, std::span<const TFilaControl> filas,
                         const QStringList& titulosFila, const QStringList& titulosColumna);
    void TitulosIniciales();

    std::unique_ptr<TConstructorControles> FConstructor;
    std::vector<std::unique_ptr<TFilasGeneradas>> FGeneradas;
    TPaginas* FPaginas = nullptr;
    QList<QWidget*> FCajas;
    TReglasFrame* FReglas = nullptr;
};
