@echo off
rem Demo setup for Orbit Miner on Windows. It installs nothing: it says what a real setup would do.
echo Orbit Miner would be installed now. This demo disc installs nothing.
pause
