#pragma once
// TFrame_base: a frame that an application form embeds to hold one repeated block of data (here one
// participant company at a time), stored as one annex of the data document: its fields become the
// annex's "campos", its grids the annex's "tablas".
//
// The frame keeps its own ordered registry of components; the binding walks that registry, never
// Qt's child tree, so the annex follows the frame's creation order and the form's controls never
// leak into it. Differences from the form's binding: every grid is stored (computed and hidden ones
// included), components registered with ocNoGuardar are not, and a damaged annex loads as far as
// it can (a choice value that is no integer reads as "no choice", a table named after a control
// that is no grid is skipped like an unknown name).
#include "common/FicheroDatos.h"
#include "framework/UComponentes.h"

#include <QString>
#include <QWidget>

class IListaErrores;
class TStringAlignGrid;

// What a frame needs of the form that embeds it.
class IPropietarioFrame {
public:
    virtual ~IPropietarioFrame() = default;
    // Empties a table the form's way (the form refreshes the totals of its declaration tables).
    virtual void LimpiarGrid(TStringAlignGrid* grid) = 0;
};

class TFrame_base : public QWidget, public IFrameComponentes {
    Q_OBJECT
public:
    explicit TFrame_base(QWidget* parent = nullptr);
    ~TFrame_base() override;

    void SetPropietario(IPropietarioFrame* propietario) { FPropietario = propietario; }
    IPropietarioFrame* Propietario() const { return FPropietario; }

    // ---- The operations the owning form calls ----
    // Every field into the collection, in registry order; with Limpiar the collection is emptied
    // first, else the caller must have emptied it.
    virtual void GuardarCampos(const TXMLCamposType& campos, bool limpiar);
    // Every "campo" into the field of its name (any case); unknown names are skipped.
    virtual void CargarCampos(const TXMLCamposType& campos);
    // Every grid of the frame, in order, into the last "tabla" of its name or a new one.
    virtual void GuardarTablas(const TXMLTablasType& tablas, bool ignorado = false);
    // Every "tabla" into the grid of its name; names that are no grid of the frame are skipped.
    virtual void CargarTablas(const TXMLTablasType& tablas);
    // True when the pair holds exactly what GuardarCampos and GuardarTablas would write now into an
    // empty pair, node for node: the quick answer of the participant change check. False means
    // only "not known to be equal" (a hand-made or damaged annex may still serialise the same).
    bool CoincideConAnexo(const TXMLCamposType& campos, const TXMLTablasType& tablas) const;
    // Shows the pages that hold a control of the frame (hidden tabs included) and focuses it.
    virtual void MostrarControl(QWidget* control);
    // Edits and memos empty, boxes cleared, no choice, every grid emptied by the owning form.
    virtual void LimpiarCampos();
    // The frame's own participant checks into the error list; the base has none.
    virtual bool ValidarObligados(IListaErrores* errores, const QString& solicitud);
    // The commands of the area the frame sits in (shortcuts bound to a widget and its children,
    // such as the participant commands around it) keep their keys in every control of the frame:
    // a field's own editing key of the same combination (Ctrl+A, select all) gives way to them.
    // Run once the frame's controls are made.
    void CederAtajosAComandos();

    // ---- Components ----
    const TComponentes& ComponentesFrame() const override { return FComponentes; }
    TComponentes& Componentes() { return FComponentes; }
    // Throws std::invalid_argument for a second component of one name (any case).
    void RegistrarComponente(QObject* componente, unsigned opciones = ocNinguna);
    // A component of the frame by name, without regard to case; nullptr when none.
    QObject* BuscarComponente(const QString& nombre) const { return FComponentes.Buscar(nombre); }
    template <class T = QWidget>
    T* Control(const QString& nombre) const {
        return qobject_cast<T*>(BuscarComponente(nombre));
    }

private:
    TComponentes FComponentes;
    IPropietarioFrame* FPropietario = nullptr;
    QObject* FCesionAtajos = nullptr;
};
