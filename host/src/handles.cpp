/*
 * Makes handles, marks them dead and turns them into journal text. Where handles carry an index, a
 * thruster's or tank's is computed from its vessel's handle and checked by LookupPart against the
 * vessel's present lists. Other handles number an entry in entries_, which only grows, so a number
 * is never given out twice. Both AppendHandleText overloads share PutHandleText, and HandleText
 * goes through the one for strings.
 */
#include "handles.h"

#include "vessel.h"
#include "vesselbench/error.h"

namespace vbench {

const char *HandleKindName(HandleKind kind) {
    switch (kind) {
    case HandleKind::Vessel: return "vessel";
    case HandleKind::Tank: return "tank";
    case HandleKind::Thruster: return "thruster";
    case HandleKind::Group: return "group";
    case HandleKind::Stream: return "stream";
    case HandleKind::Texture: return "texture";
    case HandleKind::Mesh: return "mesh";
    case HandleKind::File: return "file";
    case HandleKind::Status: return "status";
    case HandleKind::AnimComp: return "animcomp";
    case HandleKind::Airfoil: return "airfoil";
    case HandleKind::CtrlSurf: return "ctrlsurf";
    case HandleKind::Dock: return "dock";
    case HandleKind::Attachment: return "attachment";
    }
    return "handle";
}

void *HandleTable::Make(HandleKind kind, Vessel *vessel, int index, void *object) {
    // The vessel's own handle must exist by now, since its number becomes the low bits: thruster
    // index 2 of vessel number 1 gives 0x230000001.
    if (IsPartKind(kind)) return reinterpret_cast<void *>(IndexBits(index) | PartBits(kind, vessel->handle));
    // A larger number would run into the kind's bits above it.
    if (entries_.size() >= HANDLE_INDEX_MASK)
        throw BenchError("the simulation has given out " + std::to_string(entries_.size()) +
                         " handles, as many as it can tell apart");
    entries_.push_back(HandleEntry{vessel, index, kind, true});
    // After the push the size is the new entry's number, the same key that FileObject and Drop
    // take from the handle.
    if (object) file_objects_[(std::uint32_t)entries_.size()] = object;
    std::uintptr_t v = ((std::uintptr_t)kind << HANDLE_KIND_SHIFT) | (std::uintptr_t)entries_.size();
    return reinterpret_cast<void *>(v | IndexBits(index));
}

void HandleTable::Drop(void *h) {
    std::uintptr_t i = HandleBits(h) & HANDLE_INDEX_MASK;
    // The entry stays in place, because removing it would renumber those behind it; Lookup refuses
    // it once live is false.
    if (i > 0 && i <= entries_.size()) entries_[i - 1].live = false;
    file_objects_.erase((std::uint32_t)i);
}

inline Vessel *HandleTable::LookupPart(const void *h, HandleKind kind, int &index) const {
    // The low half pairs the part's kind with the vessel's number, so the entry found must be of
    // kind Vessel, not of the kind asked for.
    const HandleEntry *e = EntryNumbered(h, kind);  // the vessel's
    if (!e || e->kind != HandleKind::Vessel || !e->live) return nullptr;
    std::uint32_t i = HandleIndex(h);
    const VesselState &s = e->vessel->state;
    // Measured against the list as it is now, so an index beyond its present end is refused.
    if (i >= (kind == HandleKind::Thruster ? s.thrusters.size() : s.tanks.size())) return nullptr;
    index = (int)i;
    return e->vessel;
}

namespace {

// A handle's text, into a std::string or the journal's lines.
template <class Out>
void PutHandleText(Out &out, const HandleTable &table, const void *h, HandleKind kind) {
    if (!h) {
        out += "null";
        return;
    }
    int part = 0;
    // Just one of the two lookups applies; for a part e stays null and the number comes from part
    // instead.
    const HandleEntry *e = IsPartKind(kind) ? nullptr : table.Lookup(h, kind);
    if (IsPartKind(kind) ? !table.LookupPart(h, kind, part) : !e) {
        out += "\"invalid ";
        out.append(HandleKindName(kind));
        out += '"';
        return;
    }
    switch (kind) {
    case HandleKind::Texture:
    case HandleKind::Mesh: {
        // Names may hold characters that JSON must escape, unlike the fixed words of the other
        // cases.
        std::string name =
            kind == HandleKind::Texture ? "texture:" + table.textures[e->index] : "mesh:" + table.meshes[e->index];
        json::AppendString(out, name.data(), name.size());
        return;
    }
    case HandleKind::File: out += "\"file\""; return;
    case HandleKind::Status: out += "\"status\""; return;
    // From here on the cases leave the string open for the number and closing quote after the
    // switch; counted from 1, a tank of index 2 reads "tank:3".
    case HandleKind::Tank: out += "\"tank:"; break;
    case HandleKind::Thruster: out += "\"thruster:"; break;
    case HandleKind::Group: out += "\"group:"; break;
    case HandleKind::Stream: out += "\"stream:"; break;
    case HandleKind::AnimComp: out += "\"animcomp:"; break;
    default:
        out += '"';
        out.append(HandleKindName(kind));
        out += ':';
    }
    // the number needs no escaping
    json::AppendInteger(out, (e ? e->index : part) + 1);
    out += '"';
}

}  // namespace

void AppendHandleText(std::string &out, const HandleTable &table, const void *h, HandleKind kind) {
    PutHandleText(out, table, h, kind);
}
void AppendHandleText(JournalText &out, const HandleTable &table, const void *h, HandleKind kind) {
    PutHandleText(out, table, h, kind);
}

std::string HandleText(const HandleTable &table, const void *h, HandleKind kind) {
    std::string out;
    AppendHandleText(out, table, h, kind);
    return out;
}

}  // namespace vbench
