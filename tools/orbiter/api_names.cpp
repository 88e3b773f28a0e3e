// Every function that Orbitersdk.h declares and the simulator's executable defines, called
// once, so that the undefined symbols of this object are the whole interface under the
// names the compiler's ABI gives it. The build turns them into the import library of
// Orbiter.exe; nothing here is ever run.
#include "Orbitersdk.h"

// The parameters provide a value of each type the calls need, so nothing has to be created or
// looked up to make them compile. The untyped pointer h converts to the various handle types, and
// p, being a non-const reference, binds to vector parameters with or without const.
void ReferenceEveryApiFunction(VESSEL &v, VESSEL2 &v2, VESSEL3 &v3, char *text, VECTOR3 &p, void *h,
                               TOUCHDOWNVTX *td, HUDPAINTSPEC *hps, oapi::Sketchpad *skp) {
    // A constructor cannot be called by name, so its symbol is referenced by defining an object.
    VESSEL constructed(h, 1);
    VESSEL2 constructed2(h, 1);
    VESSEL3 constructed3(h, 1);
    // Argument values carry no meaning from here on. Only the types count, because they select the
    // overload and with it the decorated name.
    v.SetSize(0);
    v.SetEmptyMass(0);
    v.SetCW(0, 0, 0, 0);
    v.SetWingAspect(0);
    v.SetWingEffectiveness(0);
    v.SetCrossSections(p);
    v.SetPMI(p);
    v.SetRotDrag(p);
    v.SetSurfaceFrictionCoeff(0, 0);
    v.SetTrimScale(0);
    v.SetCameraOffset(p);
    v.SetLiftCoeffFunc(0);
    v.SetDockParams(p, p, p);
    v.SetTouchdownPoints(p, p, p);
    v.EnableTransponder(true);
    v.InitNavRadios(0);
    v.CreatePropellantResource(0);
    v.CreateThruster(p, p, 0);
    v.CreateThrusterGroup(0, 0, THGROUP_MAIN);
    v.AddExhaust(h, 0, 0, p, p);
    v.AddExhaustStream(h, p);
    // The untyped pointer selects the overload that takes a loaded mesh; the one that takes a name
    // has its own symbol and its own call further down.
    v.AddMesh(h);
    v.SetThrusterLevel(h, 0);
    v.SetThrusterMax0(h, 0);
    v.SetPropellantMass(h, 0);
    v.GetAirspeed();
    v.DockingStatus(0);
    v.RegisterAnimSequence(0);
    v.AddAnimComp(0, 0);
    v.SetAnimState(0, 0);
    v.CreateAnimation(0);
    v.AddAnimationComponent(0, 0, 1, 0);
    v.SetAnimation(0, 0);
    v.ParseScenarioLineEx(text, h);
    v.SaveDefaultState(h);
    v.GetAttitudeMode();
    v.SetAttitudeMode(0);
    // the air around the vessel
    v.GetAltitude();
    // The altitude mode makes this a different overload from the call without arguments, so both
    // calls must stay.
    v.GetAltitude(ALTMODE_MEANRAD);
    v.GetAtmPressure();
    v.GetAtmDensity();
    v.GetAtmTemperature();
    v.GetDynPressure();
    v.GetMachNumber();
    v.GetAOA();
    v.GetSlipAngle();
    v.GroundContact();
    v.CreateAirfoil(LIFT_VERTICAL, p, 0, 0, 0, 0);
    v.CreateAirfoil2(LIFT_VERTICAL, p, 0, 0, 0, 0);
    v.CreateAirfoil3(LIFT_VERTICAL, p, 0, h, 0, 0, 0);
    v.GetAirfoilParam(h, &p, 0, 0, 0, 0, 0);
    v.DelAirfoil(h);
    v.ClearAirfoilDefinitions();
    v.CreateControlSurface(AIRCTRL_ELEVATOR, 0, 0, p);
    v.CreateControlSurface2(AIRCTRL_ELEVATOR, 0, 0, p);
    v.CreateControlSurface3(AIRCTRL_ELEVATOR, 0, 0, p);
    v.DelControlSurface(h);
    v.ClearControlSurfaceDefinitions();
    v.SetControlSurfaceLevel(AIRCTRL_ELEVATOR, 0);
    v.GetControlSurfaceLevel(AIRCTRL_ELEVATOR);
    oapiGetSimStep();
    oapiRegisterExhaustTexture(text);
    oapiLoadMeshGlobal(text);
    // The second parameter is a reference to a char pointer, so it needs a named pointer variable
    // such as text; a literal or null would not bind.
    oapiReadScenario_nextline(h, text);
    oapiWriteScenario_string(h, text, text);

    // the simpler stock vessels' calls
    v.GetHandle();
    v.AddMesh(static_cast<const char *>(text));
    v.SetMeshVisibilityMode(0, MESHVIS_EXTERNAL);
    v.ClearMeshes();
    v.ClearMeshes(true);
    v.AddExhaust(h, 0, 0);
    // The literal 0.5 can only be a number. A plain 0 could also convert to a null handle and
    // would leave the choice of overload open.
    v.AddExhaust(h, 0, 0, 0.5);
    v.ClearExhaustRefs();
    v.ClearAttExhaustRefs();
    v.ClearPropellantResources();
    v.ClearThrusterDefinitions();
    v.SetTouchdownPoints(td, 3);
    v.SetCOG_elev(0);
    v.SetPitchMomentScale(0);
    v.SetYawMomentScale(0);
    v.GetDockHandle(0);
    v.GetDockStatus(h);
    v.CreateAttachment(true, p, p, p, text);
    v.GetAttachmentStatus(h);
    oapiSetFocusObject(h);
    // The second parameter is left to its default, which does not change the symbol: the decorated
    // name lists both parameter types.
    oapiDeleteVessel(h);
    oapiGetInducedDrag(0, 1, 1);
    oapiGetWaveDrag(0, 1, 1, 1, 0);

    // VESSEL2's members by name, not through the virtual table
    v2.VESSEL2::clbkSetClassCaps(h);
    v2.VESSEL2::clbkSaveState(h);
    v2.VESSEL2::clbkLoadStateEx(h, h);
    v2.VESSEL2::clbkSetStateEx(h);
    v2.VESSEL2::clbkPostCreation();
    v2.VESSEL2::clbkFocusChanged(true, h, h);
    v2.VESSEL2::clbkPreStep(0, 0, 0);
    v2.VESSEL2::clbkPostStep(0, 0, 0);
    v2.VESSEL2::clbkPlaybackEvent(0, 0, text, text);
    v2.VESSEL2::clbkVisualCreated(h, 0);
    v2.VESSEL2::clbkVisualDestroyed(h, 0);
    v2.VESSEL2::clbkDrawHUD(0, 0, 0);
    v2.VESSEL2::clbkRCSMode(0);
    v2.VESSEL2::clbkADCtrlMode(0);
    v2.VESSEL2::clbkHUDMode(0);
    v2.VESSEL2::clbkMFDMode(0, 0);
    v2.VESSEL2::clbkNavMode(0, true);
    v2.VESSEL2::clbkDockEvent(0, h);
    v2.VESSEL2::clbkAnimate(0);
    v2.VESSEL2::clbkConsumeDirectKey(text);
    v2.VESSEL2::clbkConsumeBufferedKey(0, true, text);
    v2.VESSEL2::clbkLoadGenericCockpit();
    v2.VESSEL2::clbkLoadPanel(0);
    v2.VESSEL2::clbkPanelMouseEvent(0, 0, 0, 0);
    v2.VESSEL2::clbkPanelRedrawEvent(0, 0, h);
    v2.VESSEL2::clbkLoadVC(0);
    v2.VESSEL2::clbkVCMouseEvent(0, 0, p);
    v2.VESSEL2::clbkVCRedrawEvent(0, 0, h);

    // VESSEL3's
    v3.VESSEL3::clbkPanelMouseEvent(0, 0, 0, 0, h);
    v3.VESSEL3::clbkPanelRedrawEvent(0, 0, h, h);
    v3.VESSEL3::clbkGeneric();
    v3.VESSEL3::clbkLoadPanel2D(0, h, 0, 0);
    v3.VESSEL3::clbkDrawHUD(0, hps, skp);
    v3.VESSEL3::clbkRenderHUD(0, hps, h);
    v3.VESSEL3::clbkGetRadiationForce(p, p, p);
}
