// Contact sheets of the game's whole look: `busyroad --headless --contact-sheet DIR` renders the
// vehicles (assembled from their vehicle.json, a driver in the seat), the drivers in every skin and
// their animations, the passengers, the interface kit, the particles, the road pieces and the
// parallax background composed as a landscape, as labelled PNG sheets on a light background. For
// reviewers: everything at a glance.
//
// Sheets written into DIR:
//   vehicles.png            all 25 vehicles at one scale, labelled with type and category
//   vehicles_service_builders.png, vehicles_buses_lightweight_tractors_new.png: the same, larger
//   drivers_skins.png       every driver in every skin, standing ("idle")
//   drivers_<Name>.png      one driver's animations, a few frames each
//   passengers.png          the passengers in each of their animations
//   interface.png           buttons, coins, badges, hand, cloud, check mark, cup
//   interface_screens.png   the title art and the load screen
//   particles.png           balloons, fireworks, dust, leaves, sparkles
//   road.png                road strip, fill, arches, podium, shelter, sign and tile props
//   landscape.png           the background layers composed behind a stretch of road
//   background_pieces.png   the hills, houses and trees the layers are made of
//   anim/<Name>/*.png       the skeleton viewer's sheets of each figure (every animation, every skin)
//   contact_sheets.json     each grid sheet's cells: label, sublabel and rectangle in pixels
//                           ([x, y, w, h] from the top left; the labels fill the lowest fifth)
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class AppModule;
class World;
}  // namespace platform

namespace shell {

// Renders every sheet into dir through the open render device. The paths written go to written,
// the sheets that could not be made to failed (with the reason). Returns the exit code: 0 when
// every sheet was written, 1 otherwise.
int RenderLookSheets(platform::World& world, const std::string& dir, std::vector<std::string>* written,
                     std::vector<std::string>* failed);

// Runs RenderLookSheets for --contact-sheet DIR.
std::unique_ptr<platform::AppModule> MakeContactSheetModule();

}  // namespace shell
