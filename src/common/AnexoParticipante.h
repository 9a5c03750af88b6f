#pragma once
// The fields of a participant's annex ("campos" of its "datos_anexo"), as the participant list, the
// status check, the submission and the page set all read them: by the names of the participant's
// data description (DescripcionDatos.h), a name in any letter case (the frame finds its components
// so), the first field of a name counting. Reading never changes the document, which the submission
// and the page set read in place.
#include "common/DescripcionDatos.h"
#include "common/FicheroDatos.h"
#include "common/UNombresCampo.h"

#include <QDomElement>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

class TCamposParticipante {
public:
    // Which stored names count: the submission reads only those the participant frame has as fields.
    // Asked once per stored field, with its name's hash (nombres_campo::HashMinusculas).
    class IFiltro {
    public:
        virtual bool Admite(const QString& nombre, size_t hash) = 0;

    protected:
        ~IFiltro() = default;
    };

    // Nothing is read until a field is asked for.
    explicit TCamposParticipante(const QDomElement& datosAnexo, IFiltro* filtro = nullptr);

    // The field elements of those described fields, in one walk that stops once it has met them
    // all: what the list reads of every participant on every open, three of some seven hundred
    // fields. A null element where the annex lacks the field.
    void Buscar(std::span<const TCampoParticipante> campos, std::span<QDomElement> elementos) const;

    // A field's value, empty where the annex lacks it. The first look-up indexes every field once:
    // the submission asks for some three hundred of them.
    QString Valor(TCampoParticipante campo) const;
    // By a name built by rule (the budget amounts, the indicators).
    QString Valor(QStringView nombre) const;

    // Every stored field in stored order, its name and its element, without the index (the page set
    // fills a placeholder from each).
    template <class F>
    void Recorrer(F paso) const {
        for (THijosDom c(FCampos); !c.Fin(); c.Siguiente())
            if (c.Es(QLatin1String("campo"))) {
                const QDomElement e = c->toElement();
                paso(Nombre(e), e);
            }
    }

    // A field element's name and value; empty for a null element.
    static QString Nombre(const QDomElement& campo);
    static QString Valor(const QDomElement& campo);

    // Whether a stored name is that described field's (in any letter case).
    static bool Es(QStringView nombre, TCampoParticipante campo);

    // Tests: every name looked up by Valor passes through here (null: none).
    using TObservador = void (*)(QStringView nombre);
    static void Observar(TObservador o);

private:
    const QDomElement* Indice(QStringView nombre, size_t hash) const;
    QDomElement FCampos;
    IFiltro* FFiltro;
    mutable std::optional<nombres_campo::TTablaNombres<QDomElement, nombres_campo::MismoNombre>> FIndice;
};
