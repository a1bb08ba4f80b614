/*
 * Applies ENGINE_REGISTER_TYPE to the placeholder components, the physics material and the render
 * pipeline types, one line for each; FeedbackPlayer has no line here and is registered by
 * RegisterPlatformPlaceholdersTypes.
 */
#include "platform/placeholders/camera_brain.h"
#include "platform/placeholders/particle_system.h"
#include "platform/placeholders/physics_material.h"
#include "platform/placeholders/render_pipeline.h"
#include "platform/placeholders/timeline_player.h"

ENGINE_REGISTER_TYPE(Engine::CameraBrain)
ENGINE_REGISTER_TYPE(Engine::TimelinePlayer)
ENGINE_REGISTER_TYPE(Engine::ParticleSystem)
ENGINE_REGISTER_TYPE(Engine::PhysicsMaterial)
ENGINE_REGISTER_TYPE(Engine::RendererFeature)
ENGINE_REGISTER_TYPE(Engine::FogRendererFeature)
ENGINE_REGISTER_TYPE(Engine::RendererData)
ENGINE_REGISTER_TYPE(Engine::RenderPipelineAsset)
ENGINE_REGISTER_TYPE(Engine::ForwardRenderPipelineAsset)
