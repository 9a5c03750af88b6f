#pragma once
// What the rules classes of the application form's pages share: binding handlers to components by
// name (every handler runs guarded, so an exception is shown and goes no further), the key filters
// of amount and digit fields, and help on entry.
#include "form/ReglasFormulario.h"
#include "framework/UFiltroTeclas.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QWidget;

namespace reglas {

using teclas::TTeclas;
using teclas::TeclaAdmitida;

// The names of a numbered family: Familia("fitxempac", 1, 4) gives fitxempac1 .. fitxempac4.
QStringList Familia(const QString& prefijo, int desde, int hasta, const QString& sufijo = {});

}  // namespace reglas

class TReglasPagina : public QObject {
    Q_OBJECT
public:
    explicit TReglasPagina(IFormularioReglas& form, QObject* parent = nullptr);

    // Component names that a binding asked for and the form does not have.
    const QStringList& NoEncontrados() const { return FNoEncontrados; }

    // Help on entry: the page of the control's help number, only while the control is empty.
    void AyudaAlEntrar(QWidget* control);

protected:
    template <class T>
    T* C(const QString& nombre) const {
        return qobject_cast<T*>(F.Componente(nombre));
    }
    QWidget* W(const QString& nombre) const;
    QString Texto(const QString& nombre) const;
    void SetTexto(const QString& nombre, const QString& texto);

    using Manejador = std::function<void(QWidget*)>;
    // Each binding looks the names up and connects the handler to each control found.
    void AlEntrar(const QStringList& nombres, Manejador m);
    void AlSalir(const QStringList& nombres, Manejador m);
    void AlCambiar(const QStringList& nombres, Manejador m);
    void AlPulsar(const QStringList& nombres, Manejador m);  // buttons: clicked; check boxes: OnClick
    void Teclas(const QStringList& nombres, reglas::TTeclas tipo);

    // The field-exit convention for the control's text: empty fields are not checked; a refused
    // value shows the message, empties the field and gives it the focus with its page in front.
    // The check returns the message, or the empty text, and may rewrite the value.
    bool ComprobarSalida(QWidget* campo, const std::function<QString(QString&)>& comprobar);
    void Rechazar(QWidget* campo, const QString& mensaje);

    IFormularioReglas& F;

private:
    QList<QWidget*> Buscar(const QStringList& nombres);
    QStringList FNoEncontrados;
};
