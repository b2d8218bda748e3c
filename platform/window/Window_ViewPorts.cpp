/*
 * Maps points between the window's client area and the room, using a fixed table of view records
 * that share one count of active entries. A client point is first scaled onto the application
 * surface, then moved into a record's port, and from there taken to the room by the camera's
 * inverse matrix or by plain scaling and rotation. The searches over several views start at the
 * highest room view and stop at the first one that accepts the point. Records have to be
 * registered before a mapping can use them.
 */
#include "platform/window/Window_ViewPorts.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/camera/Camera_Matrices.h"
#include "platform/window/GameWindow.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/RoomQueries.h"

#include <cmath>

// The index doubles as the view number: for the first eight records the same n is passed to the
// room's viewOnSurface.
ViewPortRecord g_ViewPorts[kViewPortCount];
int32_t g_ViewPortActiveCount = 0;

namespace {

// Only the first eight records belong to room views that the mouse maps
// through.
constexpr int32_t kRoomViewRecords = 8;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int32_t Nearest(double v)
{
    return Real_TruncToInt32(std::floor(v + 0.5));
}

// The range test comes first so that an n outside the table is never used as an index.
bool RecordUsable(int32_t n)
{
    return n >= 0 && n < kViewPortCount && g_ViewPorts[n].active;
}

int32_t CountSurfaceViews(const RoomQueries& room)
{
    int32_t count = 0;
    for (int32_t n = 0; n < kRoomViewRecords; ++n)
        if (g_ViewPorts[n].active && room.viewOnSurface(n))
            ++count;
    return count;
}

// The client point on the application surface, relative to the surface's
// origin; false when the window has no room for the surface.
bool SurfacePoint(int32_t x, int32_t y, double* px, double* py)
{
    // The surface's offset is taken off twice because the same margin is assumed on both sides.
    // With a window 1000 wide and x1 = 100 the span is 800; a surface 400 wide at port scale 1
    // then turns client x 500 into 400 / 800 * 400 = 200.
    const AppSurfaceRect rect = AppSurface_GetPosition();
    const double spanX = Window_GetWindowedWidth() - 2.0 * rect.x1;
    const double spanY = Window_GetWindowedHeight() - 2.0 * rect.y1;
    if (spanX <= 0.0 || spanY <= 0.0)
        return false;
    *px = Real_TruncToInt32(g_AppSurface.width / spanX / g_AppSurface.portScaleX * (x - rect.x1));
    *py = Real_TruncToInt32(g_AppSurface.height / spanY / g_AppSurface.portScaleY * (y - rect.y1));
    return true;
}

// Views map through their cameras when the layer system is on.
bool ViewsUseCameras()
{
    return g_fFormat2;
}

bool InView(const ViewPortRecord& record, WindowPoint p)
{
    // Left and top edges count as inside, right and bottom do not, so views that touch never share
    // a point: with viewX 0 and viewW 320, x 319 is in and 320 is out.
    return record.viewX <= p.x && p.x < record.viewX + record.viewW && record.viewY <= p.y &&
           p.y < record.viewY + record.viewH;
}

// Whether record n maps the client point (through its port with cameras,
// else through its view rectangle); the mapping goes to out.
bool Accepts(int32_t n, int32_t x, int32_t y, WindowPoint* out)
{
    // This call also proves that the record is usable and that the window has room for the
    // surface, which the code below relies on.
    if (!Window_ScreenToRoomInView(n, x, y, out))
        return false;
    const ViewPortRecord& r = g_ViewPorts[n];
    if (!ViewsUseCameras())
        return InView(r, *out);
    // With cameras, out already holds a room point, so the port test needs the surface point
    // again. The result of SurfacePoint can be ignored because the same call has just succeeded
    // inside Window_ScreenToRoomInView.
    double px = 0.0;
    double py = 0.0;
    SurfacePoint(x, y, &px, &py);
    return r.portX <= px && px < r.portX + r.portW && r.portY <= py && py < r.portY + r.portH;
}

// Takes a point relative to the port's corner, scales it to -1 .. 1 and multiplies it by the
// inverse matrix at depth 0, without a division by w. For portW 200, px 50 becomes nx -0.5. If the
// camera gives no matrix, the port-relative point is returned as it is.
WindowPoint ThroughCamera(const ViewPortRecord& r, double px, double py)
{
    float m[16];
    if (!Camera_GetInvViewProjection(r.camera, m))
        return WindowPoint{Real_TruncToInt32(px), Real_TruncToInt32(py)};
    const double nx = 2.0 * px / r.portW - 1.0;
    const double ny = 2.0 * py / r.portH - 1.0;
    return WindowPoint{Real_TruncToInt32(m[0] * nx + m[4] * ny + m[12] + 0.5),
                       Real_TruncToInt32(m[1] * nx + m[5] * ny + m[13] + 0.5)};
}

// A room point through the camera's view-projection onto the port; the
// fallback when the camera does not exist.
WindowPoint CameraToScreen(const ViewPortRecord& r, float x, float y, WindowPoint fallback)
{
    float m[16];
    if (!Camera_GetViewProjection(r.camera, m))
        return fallback;
    // The projected point has to be divided by w; a w of 0 has no screen position, so the fallback
    // is used.
    const double w = m[3] * x + m[7] * y + m[15];
    if (w == 0.0)
        return fallback;
    const double cx = (m[0] * x + m[4] * y + m[12]) / w;
    const double cy = (m[1] * x + m[5] * y + m[13]) / w;
    // Brings -1 .. 1 back to the port: cx 0 with portW 200 and portX 10 gives 0.5 * 200 + 10 =
    // 110.
    return WindowPoint{Nearest((cx * 0.5 + 0.5) * r.portW + r.portX), Nearest((cy * 0.5 + 0.5) * r.portH + r.portY)};
}

} // namespace

void Window_InitViewPorts()
{
    for (ViewPortRecord& record : g_ViewPorts)
        record = ViewPortRecord{};
    g_ViewPortActiveCount = 0;
    g_AppSurface.enabled = 1;
}

void ViewPort_Register(int32_t n, float portX, float portY, float portW, float portH, float viewX, float viewY,
                       float viewW, float viewH, float angle, int32_t extra, int32_t camera)
{
    if (n < 0 || n >= kViewPortCount)
        return;
    ViewPortRecord& record = g_ViewPorts[n];
    // Registering an active record again only replaces its values; counting it twice would leave
    // the count too high after one unregister.
    if (!record.active)
        ++g_ViewPortActiveCount;
    // The record stores the view rectangle before the port, the reverse of the parameter order, so
    // the values must be listed in the order of the struct's fields.
    record = ViewPortRecord{true, viewX, viewY, viewW, viewH, portX, portY, portW, portH, angle, extra, camera};
}

// Only the active flag is cleared, the other fields keep their old values. A second call for the
// same n returns early, so the count drops once.
void ViewPort_Unregister(int32_t n)
{
    if (n < 0 || n >= kViewPortCount || !g_ViewPorts[n].active)
        return;
    g_ViewPorts[n].active = false;
    --g_ViewPortActiveCount;
}

bool Window_ScreenToRoomInView(int32_t n, int32_t x, int32_t y, WindowPoint* out)
{
    // The port size is a divisor further down, so a port without width or height is refused here.
    if (!RecordUsable(n) || g_ViewPorts[n].portW == 0.0f || g_ViewPorts[n].portH == 0.0f)
        return false;
    const ViewPortRecord& r = g_ViewPorts[n];
    double px = 0.0;
    double py = 0.0;
    if (!SurfacePoint(x, y, &px, &py))
        return false;
    // The port's origin is cut to whole pixels, in keeping with the surface point, which is whole
    // already.
    px -= Real_TruncToInt32(r.portX);
    py -= Real_TruncToInt32(r.portY);
    if (ViewsUseCameras()) {
        *out = ThroughCamera(r, px, py);
        return true;
    }
    // Scales from port size to view size: px 100 in a port 640 wide that shows a view 320 wide
    // gives fx 50.
    const double fx = px * r.viewW / r.portW;
    const double fy = py * r.viewH / r.portH;
    if (std::fabs(r.angle) < 0.0001) {
        *out = WindowPoint{Nearest(r.viewX + fx), Nearest(r.viewY + fy)};
        return true;
    }
    // The angle is negated to turn the opposite way from Window_RoomToScreenInView. The turn is
    // about the view's centre, hence the half sizes taken off before it and added back after it.
    const double angle = -r.angle * kDegreesToRadians;
    const double dx = fx - r.viewW / 2.0;
    const double dy = fy - r.viewH / 2.0;
    *out = WindowPoint{Nearest(std::cos(angle) * dx + r.viewX + r.viewW / 2.0 + std::sin(angle) * dy),
                       Nearest(r.viewY + r.viewH / 2.0 - std::sin(angle) * dx + std::cos(angle) * dy)};
    return true;
}

WindowPoint Window_ScreenToRoom(int32_t x, int32_t y)
{
    const RoomQueries& room = HookTable<RoomQueries>::Current();
    const bool haveRoom = room.hasRoom();
    if (haveRoom && CountSurfaceViews(room) > 0) {
        WindowPoint result{x, y};
        for (int32_t n = kRoomViewRecords - 1; n >= 0; --n) {
            if (!g_ViewPorts[n].active)
                continue;
            WindowPoint mapped{x, y};
            const bool accepted = Accepts(n, x, y, &mapped);
            // Remembers the latest mapping even when the point was not accepted. If no port holds
            // the point, the result comes from the lowest active record, so a mouse outside the
            // ports still gets a position.
            result = mapped;
            if (accepted)
                return mapped;
        }
        return result;
    }
    // No view draws to the surface here, so the whole room is stretched over the span: 100 pixels
    // into a span of 800 with a room 1600 wide gives 200. Without a room or a positive span, the
    // client point is only made relative to the surface's corner.
    const AppSurfaceRect rect = AppSurface_GetPosition();
    const double spanX = Window_GetWindowedWidth() - 2.0 * rect.x1;
    const double spanY = Window_GetWindowedHeight() - 2.0 * rect.y1;
    if (!haveRoom || spanX <= 0.0 || spanY <= 0.0)
        return WindowPoint{x - rect.x1, y - rect.y1};
    return WindowPoint{Real_TruncToInt32((x - rect.x1) * room.width() / spanX),
                       Real_TruncToInt32((y - rect.y1) * room.height() / spanY)};
}

WindowPoint Window_RoomToScreenInView(int32_t n, float x, float y)
{
    WindowPoint result{Nearest(x), Nearest(y)};
    // The view size is the divisor in this direction, so it is the one that must not be 0.
    if (!RecordUsable(n) || g_ViewPorts[n].viewW == 0.0f || g_ViewPorts[n].viewH == 0.0f)
        return result;
    const ViewPortRecord& r = g_ViewPorts[n];
    if (ViewsUseCameras())
        return CameraToScreen(r, x, y, result);
    // With viewX 100, viewW 320 and portW 640, room x 150 gives (150 - 100) * 640 / 320 = 100 from
    // the port's left edge.
    const double fx = (x - r.viewX) * r.portW / r.viewW;
    const double fy = (y - r.viewY) * r.portH / r.viewH;
    if (std::fabs(r.angle) < 0.01)
        return WindowPoint{Nearest(r.portX + fx), Nearest(r.portY + fy)};
    const double angle = r.angle * kDegreesToRadians;
    const double dx = fx - r.portW / 2.0;
    const double dy = fy - r.portH / 2.0;
    return WindowPoint{Nearest(std::cos(angle) * dx + r.portX + r.portW / 2.0 + std::sin(angle) * dy),
                       Nearest(r.portY + r.portH / 2.0 - std::sin(angle) * dx + std::cos(angle) * dy)};
}

// Tries the eight room views from 7 down to 0, so where ports overlap the higher number wins.
// Views that do not draw to the surface are passed over, and the mapped room point is thrown away.
int32_t Window_ViewAtPoint(int32_t x, int32_t y)
{
    const RoomQueries& room = HookTable<RoomQueries>::Current();
    if (!room.hasRoom() || CountSurfaceViews(room) == 0)
        return -1;
    for (int32_t n = kRoomViewRecords - 1; n >= 0; --n) {
        if (!g_ViewPorts[n].active || !room.viewOnSurface(n))
            continue;
        WindowPoint mapped{};
        if (Accepts(n, x, y, &mapped))
            return n;
    }
    return -1;
}
