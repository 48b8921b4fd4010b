#pragma once
// The destinations that the loading screen opens; 0 means none and is the resting value of the
// pending destination `_targetScene`.

enum TargetScenes : int {
    TargetNone = 0,
    TargetVideoStory = 1,      // no scene: the host plays the first story video
    TargetFlashCard = 2,       // VehicleFlashCardScene
    TargetPuzzlePic = 3,       // PuzzlePicScene
    TargetSmallTown = 4,       // SmallTownScene
    TargetChooseVechicle = 5,  // ChooseVechicleScene
    TargetStudyTarget = 6,     // StudyTargetScene
};
