#pragma once
// What the totals read of the stored annexes, read in one pass and kept: for each annex of the
// application, in order, its id and, in document order, its fields of a fixed set of names. The
// financing tables and the activity summaries run several times for one change (an open runs them
// seven times over eleven annexes of some nine hundred fields each); the fields are walked again
// only when the document changed through its binding since (GeneracionXML), or when the annexes,
// an annex's fields or their elements were replaced.
#include "common/FicheroDatos.h"

#include <QDomElement>
#include <QHash>
#include <QString>
#include <vector>

class TIndiceAnexos {
public:
    explicit TIndiceAnexos(const std::vector<QString>& nombres);

    struct TCampo {
        int Nombre;  // its place in the names given
        QString Valor;
    };
    struct TAnexo {
        QString Id;
        std::vector<TCampo> Campos;  // only those of the names given, in document order
    };
    // The annexes as stored now; a null collection has none.
    const std::vector<TAnexo>& Anexos(const TXMLAnexosType& anexos);

private:
    bool Vigente(const TXMLAnexosType& anexos) const;

    QHash<QString, int> FNombres;
    quint64 FGeneracion = 0;
    QDomElement FElemento;            // the annexes element read
    std::vector<QDomElement> FCampos;  // each annex's fields element
    std::vector<TAnexo> FAnexos;
};
