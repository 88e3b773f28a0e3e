// How the bench calls the current releases' VESSEL2 members of a module's object: one
// table of C functions, so that a simulator built with another compiler can put in its
// own calls (a module built for the simulator's ABI calls and is called in that ABI).
// The vessel argument is the VESSEL pointer that ovcInit returned; the bench reads
// Version() from the VESSEL object itself, whose layout is the same in every ABI. The
// defaults call the members in the bench's own ABI.
#ifndef VESSELBENCH_CURRENT_CALLBACKS_H
#define VESSELBENCH_CURRENT_CALLBACKS_H

#if !defined(VESSELHOST_API)
#if defined(_WIN32)
#if defined(VESSELHOST_BUILD)
#define VESSELHOST_API __declspec(dllexport)
#else
#define VESSELHOST_API __declspec(dllimport)
#endif
#else
#define VESSELHOST_API __attribute__((visibility("default")))
#endif
#endif

extern "C" {
struct VbCurrentCallbacks {
    void (*set_class_caps)(void *vessel, void *cfg);
    void (*load_state_ex)(void *vessel, void *scn, void *status);
    void (*save_state)(void *vessel, void *scn);
    void (*set_state_ex)(void *vessel, const void *status);
    void (*post_creation)(void *vessel);
    void (*pre_step)(void *vessel, double simt, double simdt, double mjd);
    void (*post_step)(void *vessel, double simt, double simdt, double mjd);
    int  (*consume_buffered_key)(void *vessel, unsigned long key, int down, char *kstate);
    void (*focus_changed)(void *vessel, int getfocus, void *new_vessel, void *old_vessel);
    void (*dock_event)(void *vessel, int dock, void *mate);
    // The panel events' VESSEL2 forms, for an object whose Version() is 1 or more.
    int  (*panel_mouse_event)(void *vessel, int id, int event, int mx, int my);
    int  (*panel_redraw_event)(void *vessel, int id, int event, void *surf);
    // VESSEL3's members, for an object whose Version() is 2 or more. A vector is its three
    // numbers.
    int  (*panel_mouse_event3)(void *vessel, int id, int event, int mx, int my, void *context);
    int  (*panel_redraw_event3)(void *vessel, int id, int event, void *surf, void *context);
    int  (*generic)(void *vessel, int msgid, int prm, void *context);
    int  (*load_panel_2d)(void *vessel, int id, void *panel, unsigned long view_w, unsigned long view_h);
    int  (*draw_hud)(void *vessel, int mode, const void *hps, void *skp);
    void (*render_hud)(void *vessel, int mode, const void *hps, void *default_tex);
    void (*radiation_force)(void *vessel, const double *mflux, double *F, double *pos);
};
VESSELHOST_API void vbSetCurrentCallbacks(const VbCurrentCallbacks *callbacks);  // null: the defaults

// What the default VESSEL2::clbkLoadStateEx and clbkSaveState do, and what the simulator
// does for an object of version 0: it reads the vessel's block with its own parser, or
// writes its own default lines, making no call that the journal records.
VESSELHOST_API void vbDefaultLoadStateEx(void *vessel, void *scn, void *status);
VESSELHOST_API void vbDefaultSaveState(void *vessel, void *scn);
// What VESSEL3's constructor adds once VESSEL2's has run: the journal's record. The size of
// the vessel behind a module's object, for VESSEL3's default radiation force.
VESSELHOST_API void vbConstructVessel3(void *vessel, void *hVessel, int fmodel);
VESSELHOST_API double vbVesselSize(const void *vessel);
}

#endif
