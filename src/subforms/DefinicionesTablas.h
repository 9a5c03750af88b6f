#pragma once
// The definitions of the application form's tables and of the participant frame's (UDefinicionTabla.h):
// one per grid, the frame's under the names they have in the frame. The grids' rows point at them;
// the form's table rules walk them where they work on grids they did not build.
#include "framework/UDefinicionTabla.h"

#include <span>

// What a table's add command asks for before its editor opens (TDefinicionTabla::Precondiciones).
enum TPrecondicionTabla : unsigned {
    pcNinguna = 0,
    pcTipoProyecto = 1u << 0,  // the project-type field is filled
    pcActividad = 1u << 1,     // the first activity has its number
    pcFinActividad = 1u << 2,  // the first activity has its end date
    pcPersonal = 1u << 3,      // the staff list has a first row
};

namespace definicion {
// The form's tables.
extern const TDefinicionTabla mem2_5, mem2_6, mem2_7, ppp, lliu, aep, act, per, dpc, dpcp, dcd2, das, dmi, dad, ddg, daud,
    rolActivitat, rolActivitatGes, GridCapital, gridImp, gridImp2, gridImp3, gridResumActivitats, gridResActSol, dsp, plan;
// The frame's tables.
extern const TDefinicionTabla perp, dpc2, dcd3, dasp, dmi2, dad2, daud2, ddv, rolActivitatp, rolActivitatGesp, gridResActPar,
    mem2_7p, mem2_8p, mem2_9p, GridCapital_par;
}  // namespace definicion

// Every definition; the tables with common commands first, in the order their commands install.
std::span<const TDefinicionTabla* const> DefinicionesTablas();

// The declaration and shareholder tables of the form or of the frame, which the declaration
// commands serve (UComandosDeclaracion.h); the frame's are not among DefinicionesTablas().
std::span<const TDefinicionTabla* const> DefinicionesDeclaracion(TAmbitoTabla ambito);
