#pragma once

#include <glib-object.h>

#include <memory>

namespace Vo::Usb {

// Owning pointers for what GLib hands out: a reference of a GObject, a string, an error.
struct TGObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

// A new reference to an object someone else holds.
template <typename T>
TGObjectPtr<T> TakeReference(T* object)
{
    return TGObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

struct TGFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using TGString = std::unique_ptr<gchar, TGFree>;

struct TGErrorFree {
    void operator()(GError* error) const
    {
        if (error)
            g_error_free(error);
    }
};
using TGErrorPtr = std::unique_ptr<GError, TGErrorFree>;

} // namespace Vo::Usb
