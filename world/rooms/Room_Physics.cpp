// A room's physics world: made from the room record's settings, copied
// into running rooms, deleted with the room.
#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/rooms/CRoom.h"

#include <cmath>

namespace {

// With layers the game speed of the header paces physics; a speed that is
// not a positive number leaves it to the room, as it does the frame.
int32_t RecordUpdateSpeed(int32_t roomSpeed)
{
    const float gameSpeed = g_GameHeader.gameSpeed;
    if (g_fFormat2 && std::isfinite(gameSpeed) && gameSpeed > 0.0f)
        return static_cast<int32_t>(gameSpeed);
    return roomSpeed;
}

} // namespace

void CRoom::CreatePhysicsWorld()
{
    DeletePhysicsWorld();
    if (!Physics_ValidScale(m_pixelsToMetres)) {
        g_pMainConsole->Output("Room %s: physics scale %g is not a positive number of metres per pixel; the room "
                               "has no physics world\n",
                               m_pName != nullptr ? m_pName : "<undefined>", static_cast<double>(m_pixelsToMetres));
        return;
    }
    m_pPhysicsWorld = new CPhysicsWorld(m_pixelsToMetres, RecordUpdateSpeed(m_speed));
    m_pPhysicsWorld->SetGravity(static_cast<float>(m_gravityX), static_cast<float>(m_gravityY));
}

void CRoom::CopyPhysicsWorld(const CRoom* source)
{
    DeletePhysicsWorld();
    if (source->m_pPhysicsWorld != nullptr)
        m_pPhysicsWorld = new CPhysicsWorld(source->m_pPhysicsWorld);
}

void CRoom::DeletePhysicsWorld()
{
    delete m_pPhysicsWorld;
    m_pPhysicsWorld = nullptr;
}
