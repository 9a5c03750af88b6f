#pragma once
// What the totals read of the stored annexes, read in one pass and kept: for each annex of the
// application, in order, its id and, in document order, its fields and its tables of fixed sets of
// names. The
// financing tables and the activity summaries run several times for one change (an open runs them
// seven times over eleven annexes of some nine hundred fields each); the fields are walked again
// only when the document changed through its binding since (GeneracionXML), or when the annexes,
// an annex's fields or their elements were replaced.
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
        std::vector<TCampo> Campos;  // only those of the names given, in document order
        std::vector<TTabla> Tablas;  // likewise
    };
    using TLectura = std::shared_ptr<const std::vector<TAnexo>>;
    // The annexes as stored now; a null collection has none. A reading stays whole while held, even
    // when a rule run meanwhile reads the annexes again after a change.
    TLectura Anexos(const TXMLAnexosType& anexos);

private:
    bool Vigente(const TXMLAnexosType& anexos) const;

    QHash<QString, int> FNombres, FNombresTablas;
    quint64 FGeneracion = 0;
    QDomElement FElemento;            // the annexes element read
    std::vector<QDomElement> FCampos;  // each annex's fields and tables elements
    std::vector<QDomElement> FTablas;
    TLectura FAnexos;
};
