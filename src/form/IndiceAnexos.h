#pragma once
// What the totals read of the stored annexes, read in one pass and kept: for each annex of the
// application, in order, its id and its fields and tables of fixed sets of names, read as the annex's
// one reader reads them (common/AnexoParticipante.h): a name in any letter case, its first field, or
// its first table, counting. The financing tables and the activity summaries run several times for one change (an open runs
// them seven times over eleven annexes of some nine hundred fields each); the fields are walked again only when the document
// changed through its binding since (GeneracionXML), or when the annexes, an annex's fields or their elements were replaced.
//
// One walk serves every index: it reads the names of all of them, and an index whose reading is out
// of date takes the last walk made if that one is still current for the same annexes (the summaries
// and the financing tables read the same participants in turn). A walk is held only by the indices
// that use it, so that a closed application's document is not kept.
#include "common/FicheroDatos.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TIndiceAnexos {
public:
    explicit TIndiceAnexos(const std::vector<QString>& campos, const std::vector<QString>& tablas = {});

    struct TCampo {
        int Nombre;  // its place in the names given
        QString Valor;
    };
    struct TTabla {
        int Nombre;                // its place in the table names given
        QList<QStringList> Filas;  // every stored row, the last (empty) one too
    };
    struct TAnexo {
        QString Id;
        std::vector<TCampo> Campos;  // those of the names given the annex has, each once, in their order
        std::vector<TTabla> Tablas;  // likewise, in document order
    };
    using TLectura = std::shared_ptr<const std::vector<TAnexo>>;
    // The annexes as stored now; a null collection has none. A reading stays whole while held, even
    // when a rule run meanwhile reads the annexes again after a change.
    TLectura Anexos(const TXMLAnexosType& anexos);

    struct TRecorrido;  // one walk with the names of every index, by their places among them all

private:
    bool Vigente(const TRecorrido& r, const TXMLAnexosType& anexos) const;
    TLectura Vista(const TRecorrido& r) const;

    // Places of this index's names among those of every index, and the other way round.
    std::vector<int> FCampos, FTablas;
    QHash<int, int> FDeCampo, FDeTabla;
    std::shared_ptr<const TRecorrido> FRecorrido;
    TLectura FAnexos;
};
