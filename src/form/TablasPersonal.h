#pragma once
// The internal staff lists "per" (applicant) and "perp" (participant in the frame): add, edit,
// additional data and delete, where deleting a person deletes their cost rows and role rows. The
// management staff costs "dpcp" are a row of the table-command dispatcher.
//
// Every command on "perp" ends by storing the participant ("Desa empresa"), as every other
// participant table command does, so a new person, their curriculum, hours or roles are in the
// annex at once and survive a save.
#include "form/TablasComun.h"

#include <QObject>
#include <deque>
#include <optional>

class TTablasPersonal : public QObject, public IReglas {
    Q_OBJECT
public:
    explicit TTablasPersonal(IContextoReglas& form, QObject* parent = nullptr);

    // The eight commands on the tool bars of per and perp.
    void Instalar() override;
    void ExigirComponentes() const override { FAsas.Exigir("TTablasPersonal"); }

    void Nuevo(TAmbitoTabla ambito);
    void Editar(TAmbitoTabla ambito);
    void EditarAddicional(TAmbitoTabla ambito);
    void Eliminar(TAmbitoTabla ambito);

private:
    void Despues(TAmbitoTabla ambito);
    const TAsaTabla& Personal(TAmbitoTabla ambito) const { return ambito == TAmbitoTabla::Formulario ? Fper : Fperp; }

    // A table that names a person, and its total field.
    struct TAsasDependiente {
        TAsasDependiente(TAsas& asas, const TDefinicionTabla& tabla);
        TAsaTabla Tabla;
        std::optional<TAsa<QWidget>> Total;
    };

    IContextoReglas& FForm;
    TAsasFormulario FAsas;
    TAsaTabla Fper{FAsas, datos::per}, Fperp{FAsas, datos::perp};
    std::deque<TAsasDependiente> FDependientes;  // in the order of the dependent tables
};
