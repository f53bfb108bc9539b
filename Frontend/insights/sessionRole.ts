import { useAuthStore } from '@/session/auth'
import { actingUser } from '@/session/demoMode'
import { userRole } from '@/session/user'

/** The role of whoever uses the screen: the signed-in user's, the owner's in a demo. */
export function sessionRole(): string | null {
  return userRole(actingUser(useAuthStore().user))
}
