#pragma once
// The exit rules of a form run from here: one dispatcher per form, each rule bound to the controls
// it serves. A rule may show a modal box and give the focus back to its field; the focus moves it
// causes start no second rule while it runs. An exception inside a rule is shown in an error box and
// goes no further, so none ever leaves a Qt event handler.
//
// The field-exit convention lives here too: a failing check shows its message in an information
// box and gives the field the focus again with its page in front, its text kept and selected so
// that the user corrects it rather than types it anew.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TCampo;

// Runs a command or an event handler; an exception is shown in an error box instead of escaping (a
// conversion error by the text of its message id). True when it ended without one. Every command
// and handler of the program runs through it.
bool EjecutarProtegido(const std::function<void()>& accion);

class TDespachadorSalida : public QObject {
    Q_OBJECT
public:
    using Regla = std::function<void(QWidget* campo)>;
    // `mostrarControl` brings a control's page to the front and focuses it (the form's MostrarControl).
    explicit TDespachadorSalida(std::function<void(QWidget*)> mostrarControl, QObject* parent = nullptr);

    // Runs `regla` each time the field is left (its wrapper's exit). A field has one exit rule;
    // binding it again replaces it. A field whose kind announces no exit throws std::logic_error.
    void Enlazar(TCampo& campo, Regla regla);
    // The same for a control, through a wrapper of its kind that the dispatcher keeps.
    void Enlazar(QWidget* control, Regla regla);
    // Runs a rule under the guard: false, without running it, while another rule is running.
    bool Ejecutar(QWidget* control, const Regla& regla);
    bool EnRegla() const { return FEnRegla; }

    // The field-exit convention for a refused value.
    void Rechazar(QWidget* campo, const QString& mensaje);
    // Brings the control's page to the front and focuses it.
    void Mostrar(QWidget* control);

private:
    void alSalir(QWidget* control);

    std::function<void(QWidget*)> FMostrarControl;
    QHash<QObject*, Regla> FReglas;
    QHash<QObject*, std::shared_ptr<TCampo>> FPropios;  // wrappers made for controls bound directly
    bool FEnRegla = false;
};

// Empties an edit or a memo, leaves a choice without an item (through the control's wrapper).
void VaciarCampo(QWidget* campo);
// Selects the whole text of an edit or a memo, the refused value a user is to correct.
void SeleccionarTexto(QWidget* campo);
// A refused value's field without a page to bring forward: the focus back and its text selected.
void DevolverFoco(QWidget* campo);
