#pragma once
// The read interface of the printout and the submission over a form's or a frame's registry:
// every answer comes from the component of that name (any letter case); a name no component has
// reads as empty. An amount field's text and an amount cell of a described table are given as the
// fields write them, from the value the amount rule reads (TextoImporte): what is printed and sent
// is what the whole-application check read, never a stored text of another form.
#include "common/DescripcionDatos.h"
#include "common/ULecturaFormulario.h"

#include <QHash>

class QObject;
class TComponentes;

class TLecturaComponentes : public ILecturaFormulario {
public:
    // Ambito says which tables' descriptions the grids are read by.
    explicit TLecturaComponentes(const TComponentes& componentes, TAmbitoTabla ambito = TAmbitoTabla::Formulario)
        : FComponentes(componentes), FAmbito(ambito) {}

    TClase Clase(const QString& nombre) const override;
    QStringList Nombres() const override;
    QString Texto(const QString& nombre) const override;
    bool Importe(const QString& nombre) const override;
    bool Marcado(const QString& nombre) const override;
    QString TextoCombo(const QString& nombre) const override;
    QStringList ElementosCombo(const QString& nombre) const override;
    QStringList Lineas(const QString& nombre) const override;
    int Tag(const QString& nombre) const override;
    int Filas(const QString& rejilla) const override;
    int Columnas(const QString& rejilla) const override;
    QString Celda(const QString& rejilla, int columna, int fila) const override;
    QList<QStringList> FilasCuerpo(const QString& rejilla) const override;

    // The kind of a component, as the readers tell kinds apart.
    static TClase ClaseDe(const QObject* componente);

private:
    // The grid's description, looked up once per grid name; nullptr for a grid none describes.
    const TDescripcionTabla* Descripcion(const QString& rejilla) const;

    const TComponentes& FComponentes;
    TAmbitoTabla FAmbito;
    mutable QHash<QString, const TDescripcionTabla*> FDescripciones;
};
