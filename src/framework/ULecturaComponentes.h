#pragma once
// The read interface of the printout and the submission over a form's or a frame's registry:
// every answer comes from the component of that name (any letter case); a name no component has
// reads as empty.
#include "common/ULecturaFormulario.h"

class QObject;
class TComponentes;

class TLecturaComponentes : public ILecturaFormulario {
public:
    explicit TLecturaComponentes(const TComponentes& componentes) : FComponentes(componentes) {}

    TClase Clase(const QString& nombre) const override;
    QStringList Nombres() const override;
    QString Texto(const QString& nombre) const override;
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
    const TComponentes& FComponentes;
};
