#pragma once
// The fields of a participant's annex ("campos" of its "datos_anexo"), as every reader of an annex
// reads them (the participant list, the status check, the frame's load, the financing tables and the
// activity summaries, the submission and the page set): a name in any letter case (the frame finds
// its components so), the first field of a name counting, whatever later fields of that name hold.
// The described fields are named by the participant's data description (DescripcionDatos.h), the
// others by the names their rules build. Reading never changes the document, which the submission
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
    // The same over the "campos" element itself.
    static TCamposParticipante DeCampos(const QDomElement& campos);

    // The field elements of those described fields, in one walk that stops once it has met them
    // all: what the list reads of every participant on every open, three of some seven hundred
    // fields. A null element where the annex lacks the field.
    void Buscar(std::span<const TCampoParticipante> campos, std::span<QDomElement> elementos) const;
    // The same by names (the totals' few dozen, built by rule).
    void Buscar(std::span<const QString> nombres, std::span<QDomElement> elementos) const;

    // A field's value, empty where the annex lacks it. The first look-up indexes every field once:
    // the submission asks for some three hundred of them.
    QString Valor(TCampoParticipante campo) const;
    // By a name built by rule (the budget amounts, the indicators).
    QString Valor(QStringView nombre) const;

    // Each stored name's first field in stored order, its name as stored and its element (the page
    // set fills a placeholder from each, the frame loads each): the fields the look-ups find.
    template <class F>
    void Recorrer(F paso) const {
        const TIndice& indice = Indexado();
        for (int i = 0; i < indice.Entradas(); ++i) paso(indice.Nombre(i), indice.Valor(i));
    }

    // A field element's name and value; empty for a null element.
    static QString Nombre(const QDomElement& campo);
    static QString Valor(const QDomElement& campo);

private:
    struct TDeCampos {};
    TCamposParticipante(TDeCampos, const QDomElement& campos) : FCampos(campos), FFiltro(nullptr) {}
    using TIndice = nombres_campo::TTablaNombres<QDomElement, nombres_campo::MismoNombre>;
    const TIndice& Indexado() const;
    QDomElement FCampos;
    IFiltro* FFiltro;
    mutable std::optional<TIndice> FIndice;
};
