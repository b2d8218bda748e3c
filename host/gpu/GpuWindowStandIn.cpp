// The window's back buffer standing in for the texture presented through it
// (GpuContext::SetWindowStandIn).
#include "host/gpu/GpuContext.h"

void GpuContext::SetWindowStandIn(GpuTexture2D* texture, GpuRenderTargetView* window)
{
    if (!texture || !window)
        texture = nullptr, window = nullptr;
    if (texture == m_standInFor.Get() && window == m_window.Get())
        return;
    LeaveStandIn();
    m_standInFor.Set(texture);
    m_window.Set(window);
}

// Called after a whole copy of the texture to the window. Where the texture
// is bound in a way the window cannot take its place in (beside other
// targets, or to be sampled), it keeps its drawing.
void GpuContext::StandIn()
{
    GpuTexture2D* texture = m_standInFor.Get();
    for (const auto& view : m_views)
        if (view && view->texture == texture)
            return;
    const bool alone = m_targets[0] && m_targets[0]->texture == texture;
    for (uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
        if (m_targets[i] && m_targets[i]->texture == texture && (i > 0 || !alone))
            return;
    for (uint32_t i = 1; alone && i < GPU_MAX_RENDER_TARGETS; ++i)
        if (m_targets[i])
            return;
    m_standing = true;
    // The texture's own texels are stale from here: no clear of it stands.
    NoteTexelsWritten(texture);
    texture->clearPending = false;
    if (alone) {
        m_standInView.Set(m_targets[0].Get());
        m_targets[0].Set(m_window.Get());
        m_framebufferDirty = true;
    }
}

void GpuContext::LeaveStandIn(bool takePixels)
{
    if (!m_standing)
        return;
    m_standing = false;
    if (takePixels)
        CopySubresourceRegion(m_standInFor.Get(), 0, 0, m_window->texture, nullptr);
    if (m_standInView) {
        m_targets[0].Set(m_standInView.Get());
        m_standInView.Set(nullptr);
        m_framebufferDirty = true;
    }
}

void GpuContext::BindStandInTargets(uint32_t count, GpuRenderTargetView* const* views)
{
    const GpuTexture2D* texture = m_standInFor.Get();
    const GpuTexture2D* window = m_window->texture;
    bool others = false, touches = false;
    for (uint32_t i = 0; i < count && i < GPU_MAX_RENDER_TARGETS; ++i) {
        if (!views[i])
            continue;
        others = others || i > 0;
        touches = touches || views[i]->texture == texture || views[i]->texture == window;
    }
    const bool alone = count > 0 && views[0] && views[0]->texture == texture && !others;
    if (touches && !alone)
        LeaveStandIn();
    m_standInView.Set(m_standing && alone ? views[0] : nullptr);
    for (uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
        m_targets[i].Set(i < count ? views[i] : nullptr);
    if (m_standInView)
        m_targets[0].Set(m_window.Get());
}

bool GpuContext::DrawNeedsStandInTexture() const
{
    for (const auto& view : m_views)
        if (view && view->texture == m_standInFor.Get())
            return true;
    if (!m_standInView)
        return false;
    if (m_holdPicture)
        return true;
    const GpuDepthStencilDesc d = m_depthStencil ? m_depthStencil->desc : GpuDepthStencilDesc{};
    return (m_depth && (d.depthEnable || d.stencilEnable)) || (m_ps && m_ps->readsPosition);
}
